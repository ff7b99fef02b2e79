/*
 * Gathers the texts a content file can come from and words the errors met on the way. Load passes
 * the data dir's copy to Candidates, which puts it ahead of the built-in text, and stops at the
 * first document its parser accepts. Errors are collected as strings instead of logged at once, so
 * Load can keep them beside the value and report them again on later calls.
 */
#include "scenes/content/Content.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/prefs/DataDir.h"

namespace scenes::content {

namespace detail {

// The path is filled in even when there is no file. A failed check counts as no file, while a file
// that cannot be opened gives an empty text, which then fails to parse and is reported.
Copy DataDirCopy(std::string_view name) {
    const std::filesystem::path file = engine::DataDir::Path() / "content" / std::string(name);
    Copy copy{file.string(), std::nullopt};
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        copy.text = text.str();
    }
    return copy;
}

// The list is empty when neither text parses; Load then keeps a default-constructed value.
std::vector<Candidate> Candidates(std::string_view name, const Copy& copy, std::vector<std::string>& errors) {
    std::vector<Candidate> out;
    if (copy.text) {
        try {
            out.push_back({nlohmann::json::parse(*copy.text), copy.path, false});
        } catch (const nlohmann::json::exception& e) {
            errors.push_back(fmt::format("Content: '{}' is not valid JSON ({}); using the built-in {}.", copy.path,
                                         e.what(), name));
        }
    }
    if (const char* builtIn = BuiltIn(name)) {
        try {
            out.push_back({nlohmann::json::parse(builtIn), "built-in " + std::string(name), true});
        } catch (const nlohmann::json::exception& e) {
            errors.push_back(fmt::format("Content: the built-in {} is not valid JSON ({}).", name, e.what()));
        }
    } else {
        errors.push_back(fmt::format("Content: there is no built-in {}.", name));
    }
    return out;
}

std::string Rejected(const Candidate& c, std::string_view name, const std::string& why) {
    if (c.builtIn) return fmt::format("Content: the built-in {} is unusable: {}.", name, why);
    return fmt::format("Content: '{}' is unusable: {}; using the built-in {}.", c.source, why, name);
}

void Report(const std::vector<std::string>& errors) {
    for (const auto& e : errors) engine::Log::Error(e);
}

}  // namespace detail

// One wrong element rejects the whole list. An empty list is accepted, a null is not.
std::optional<std::vector<std::string>> Strings(const nlohmann::json& j, std::string& why,
                                                std::string_view what) {
    if (!j.is_array()) {
        why = std::string(what) + " is not a list";
        return std::nullopt;
    }
    std::vector<std::string> out;
    for (const auto& e : j) {
        if (!e.is_string()) {
            why = std::string(what) + " holds something that is not a text";
            return std::nullopt;
        }
        out.push_back(e.get<std::string>());
    }
    return out;
}

}  // namespace scenes::content
