#pragma once
// JsonHelper: reads a bare JSON array ("[...]") into a list of T. The text is
// parsed as it is (never wrapped in more text), and every parse or type
// error ends as an empty result with the reason, never as an exception.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

class JsonHelper {
public:
    template <typename T>
    static std::optional<std::vector<T>> FromJson(const std::string& json, std::string* why = nullptr) {
        try {
            const auto j = nlohmann::json::parse(json);
            if (!j.is_array()) {
                if (why) *why = "not a JSON array";
                return std::nullopt;
            }
            return j.get<std::vector<T>>();
        } catch (const std::exception& e) {
            if (why) *why = e.what();
            return std::nullopt;
        }
    }
};

}  // namespace game
