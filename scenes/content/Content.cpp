#include "scenes/content/Content.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/prefs/DataDir.h"

namespace scenes::content {

namespace detail {

std::vector<Candidate> Candidates(std::string_view name) {
    std::vector<Candidate> out;
    const std::filesystem::path file = engine::DataDir::Path() / "content" / std::string(name);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        try {
            out.push_back({nlohmann::json::parse(text.str()), file.string(), false});
        } catch (const nlohmann::json::exception& e) {
            engine::Log::Error("Content: '{}' is not valid JSON ({}); using the built-in {}.", file.string(),
                               e.what(), name);
        }
    }
    if (const char* builtIn = BuiltIn(name)) {
        try {
            out.push_back({nlohmann::json::parse(builtIn), "built-in " + std::string(name), true});
        } catch (const nlohmann::json::exception& e) {
            engine::Log::Error("Content: the built-in {} is not valid JSON ({}).", name, e.what());
        }
    } else {
        engine::Log::Error("Content: there is no built-in {}.", name);
    }
    return out;
}

void ReportRejected(const Candidate& c, std::string_view name, const std::string& why) {
    if (c.builtIn)
        engine::Log::Error("Content: the built-in {} is unusable: {}.", name, why);
    else
        engine::Log::Error("Content: '{}' is unusable: {}; using the built-in {}.", c.source, why, name);
}

}  // namespace detail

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
