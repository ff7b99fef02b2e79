#pragma once
// Settings: the game's configuration tree (ad identifiers, SDK keys, service
// addresses, simulation controls, local remote-configuration values). The
// compiled-in defaults are loaded first; a settings file then overrides what
// it names. Keys are dotted paths ("ads.max.sdkKey"). A malformed file is
// reported in one log line and changes nothing. Text that is not valid UTF-8
// never gets in: Set/SetJson replace the bad bytes with U+FFFD (one warning),
// and the file parser refuses them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"

namespace engine {

class Settings {
public:
    // Replaces everything with these defaults (a JSON object).
    static bool LoadDefaults(std::string_view json);
    // Merges a file over the current values; false (with an error line) when it is
    // unreadable or not a JSON object. A missing file is not an error when optional.
    static bool LoadFile(const std::filesystem::path& file, bool optional = false);
    static void Clear();

    static bool Has(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    // Numbers outside the type's range give the fallback, with a warning.
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.f);
    static bool GetBool(std::string_view key, bool fallback = false);
    static std::optional<nlohmann::json> GetJson(std::string_view key);

    // Sets one value; text is parsed as JSON when it is valid JSON (numbers,
    // true/false, quoted strings, objects), otherwise stored as a string.
    static void Set(std::string_view key, std::string_view text);
    static void SetJson(std::string_view key, nlohmann::json value);

    // Raised with the key after Set/SetJson, so simulations can follow changes.
    static Event<const std::string&>& changed();
};

}  // namespace engine
