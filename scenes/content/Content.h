#pragma once
// The game's content files: objective texts, task and guide lines, sound
// lists, the security queue. Each is a JSON file of data/content/, compiled
// in as the built-in copy. A file of the same name under the data dir's
// content/ folder replaces it at run time (to try new texts without a
// rebuild); a malformed one is reported in one error line and the built-in
// copy is used.
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenes::content {

// The built-in text of data/content/NAME, or none.
const char* BuiltIn(std::string_view name);

// Reads NAME (e.g. "objectives.json") into a T. `parse` returns the value,
// or none with the reason in `why` when the JSON has the wrong shape.
template <typename T>
using Parser = std::function<std::optional<T>(const nlohmann::json&, std::string& why)>;

namespace detail {
// What the data dir holds as content/NAME right now: where, and its text
// (none when there is no such file).
struct Copy {
    std::string path;
    std::optional<std::string> text;
    bool operator==(const Copy&) const = default;
};
Copy DataDirCopy(std::string_view name);

// The JSON documents to try in order: the data dir's copy (when present and
// valid JSON), then the built-in one. `source` describes each for messages;
// what cannot be parsed adds its error line to `errors`.
struct Candidate {
    nlohmann::json doc;
    std::string source;
    bool builtIn = false;
};
std::vector<Candidate> Candidates(std::string_view name, const Copy& copy, std::vector<std::string>& errors);
std::string Rejected(const Candidate& c, std::string_view name, const std::string& why);
void Report(const std::vector<std::string>& errors);
}  // namespace detail

// Every scene load asks for its files again, so what a file gives is kept
// per version of the data dir's copy: a call looks at the copy (and reads
// it when there is one) but parses only what changed. A bad file is
// reported at every call, as a fresh read would. One NAME is always read
// with one parser.
template <typename T>
T Load(std::string_view name, const Parser<T>& parse) {
    struct Kept {
        detail::Copy copy;
        T value{};
        std::vector<std::string> errors;
    };
    static std::mutex mutex;
    static std::map<std::string, Kept, std::less<>> kept;
    detail::Copy copy = detail::DataDirCopy(name);
    T value;
    std::vector<std::string> errors;
    {
        std::lock_guard lock(mutex);
        auto it = kept.find(name);
        if (it == kept.end() || it->second.copy != copy) {
            Kept k{std::move(copy), T{}, {}};
            for (const auto& c : detail::Candidates(name, k.copy, k.errors)) {
                std::string why;
                if (auto v = parse(c.doc, why)) {
                    k.value = std::move(*v);
                    break;
                }
                k.errors.push_back(detail::Rejected(c, name, why));
            }
            it = kept.insert_or_assign(std::string(name), std::move(k)).first;
        }
        value = it->second.value;
        errors = it->second.errors;
    }
    detail::Report(errors);
    return value;
}

// Shapes that recur in the files.
std::optional<std::vector<std::string>> Strings(const nlohmann::json& j, std::string& why,
                                                std::string_view what);

}  // namespace scenes::content
