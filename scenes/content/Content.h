#pragma once
// The game's content files: objective texts, task and guide lines, sound
// lists, the security queue. Each is a JSON file of data/content/, compiled
// in as the built-in copy. A file of the same name under the data dir's
// content/ folder replaces it at run time (to try new texts without a
// rebuild); a malformed one is reported in one error line and the built-in
// copy is used.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace scenes::content {

// The built-in text of data/content/NAME, or none.
const char* BuiltIn(std::string_view name);

// Reads NAME (e.g. "objectives.json") into a T. `parse` returns the value,
// or none with the reason in `why` when the JSON has the wrong shape.
template <typename T>
using Parser = std::function<std::optional<T>(const nlohmann::json&, std::string& why)>;

namespace detail {
// The JSON documents to try in order: the data dir's copy (when present and
// valid JSON), then the built-in one. `source` describes each for messages.
struct Candidate {
    nlohmann::json doc;
    std::string source;
    bool builtIn = false;
};
std::vector<Candidate> Candidates(std::string_view name);
void ReportRejected(const Candidate& c, std::string_view name, const std::string& why);
}  // namespace detail

template <typename T>
T Load(std::string_view name, const Parser<T>& parse) {
    for (const auto& c : detail::Candidates(name)) {
        std::string why;
        if (auto v = parse(c.doc, why)) return *v;
        detail::ReportRejected(c, name, why);
    }
    return T{};
}

// Shapes that recur in the files.
std::optional<std::vector<std::string>> Strings(const nlohmann::json& j, std::string& why,
                                                std::string_view what);

}  // namespace scenes::content
