/*
 * Reads remote switches as typed values with a fallback. Each Fetch call asks HasKey first and
 * then the matching virtual Get, so a missing key and an unreadable value are logged differently
 * but both end at the default. JsonRemoteValues answers those lookups from the object that
 * Values() returns, and LocalRemoteValues overrides Values() alone to change where the object
 * comes from.
 */
#include "game/ads/RemoteValueSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/sdk/RemoteConfigService.h"

namespace game {
namespace {

void LogNotFound(const std::string& key) {
    engine::Log::Info("Remote Config key '" + key + "' not found.");
}

void LogFound(const std::string& key, const std::string& text) {
    engine::Log::Info("Remote Config key '" + key + "' found its value'" + text + "'.");
}

// The key is there but its value does not read as the asked type: the read keeps its default.
void LogUnsupported() {
    engine::Log::Info("Unsupported type requested for Remote Config value.");
}

// The remote service's own conversions, so local and fetched values read alike.
std::optional<bool> BoolFromText(const std::string& text) {
    return engine::sdk::ConfigValue::ParseBool(text);
}

std::optional<double> NumberFromText(const std::string& text) {
    return engine::sdk::ConfigValue::ParseNumber(text);
}

// All or nothing: one element that is not a string rejects the whole list. An empty array gives an
// empty list, which counts as a found value.
std::optional<std::vector<std::string>> StringListFrom(const nlohmann::json& v) {
    if (!v.is_array()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& e : v) {
        if (!e.is_string()) return std::nullopt;
        out.push_back(e.get<std::string>());
    }
    return out;
}

}  // namespace

bool RemoteValueSource::FetchBool(const std::string& key, bool defaultValue) const {
    if (!HasKey(key)) {
        LogNotFound(key);
        return defaultValue;
    }
    // The key is looked up a second time here, so with the live local source a setting removed in
    // between still ends at the default.
    const auto v = GetBool(key);
    if (!v) {
        LogUnsupported();
        return defaultValue;
    }
    LogFound(key, *v ? "True" : "False");
    return *v;
}

std::int32_t RemoteValueSource::FetchInt(const std::string& key, std::int32_t defaultValue) const {
    if (!HasKey(key)) {
        LogNotFound(key);
        return defaultValue;
    }
    const auto v = GetNumber(key);
    if (!v) {
        LogUnsupported();
        return defaultValue;
    }
    // Logs the number as read, before it is narrowed: 75.9 is logged as 75.9 but returned as 75.
    LogFound(key, fmt::format("{}", *v));
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    // The clamp has to precede the cast, because converting a double outside the int32 range is
    // undefined: 3e9 becomes 2147483647, and -2.7 becomes -2.
    return static_cast<std::int32_t>(std::trunc(std::clamp(*v, lo, hi)));
}

std::string RemoteValueSource::FetchString(const std::string& key, const std::string& defaultValue) const {
    if (!HasKey(key)) {
        LogNotFound(key);
        return defaultValue;
    }
    const auto v = GetString(key);
    if (!v) {
        LogUnsupported();
        return defaultValue;
    }
    LogFound(key, *v);
    return *v;
}

std::vector<std::string> RemoteValueSource::FetchStringList(
    const std::string& key, const std::vector<std::string>& defaultValue) const {
    if (!HasKey(key)) {
        LogNotFound(key);
        return defaultValue;
    }
    const auto v = GetStringList(key);
    if (!v) {
        LogUnsupported();
        return defaultValue;
    }
    // LogFound takes one string, so the list is logged in its text form.
    LogFound(key, GetString(key).value_or(""));
    return *v;
}

JsonRemoteValues::JsonRemoteValues(nlohmann::json values) : values_(std::move(values)) {}

namespace {
// The value under key, or null when the object lacks it.
nlohmann::json Find(const nlohmann::json& values, const std::string& key) {
    // Anything but an object counts as having no keys, so a "remoteConfig" setting of another type
    // sends the reads to their defaults.
    if (!values.is_object()) return nullptr;
    auto it = values.find(key);
    // Returned as a copy, since callers pass the temporary from Values() and a reference into it
    // would dangle.
    return it == values.end() ? nlohmann::json() : *it;
}
}  // namespace

bool JsonRemoteValues::HasKey(const std::string& key) const {
    return !Find(Values(), key).is_null();
}

std::optional<bool> JsonRemoteValues::GetBool(const std::string& key) const {
    const auto v = Find(Values(), key);
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_string()) return BoolFromText(v.get<std::string>());
    // A number is passed on as its JSON text, 1 as "1", so the service's parser decides what
    // counts as true.
    if (v.is_number()) return BoolFromText(v.dump());
    return std::nullopt;
}

std::optional<double> JsonRemoteValues::GetNumber(const std::string& key) const {
    const auto v = Find(Values(), key);
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return NumberFromText(v.get<std::string>());
    return std::nullopt;
}

std::optional<std::string> JsonRemoteValues::GetString(const std::string& key) const {
    const auto v = Find(Values(), key);
    if (v.is_null()) return std::nullopt;
    if (v.is_string()) return v.get<std::string>();
    // Booleans and numbers also come back as JSON text: true reads as "true".
    return v.dump();
}

std::optional<std::vector<std::string>> JsonRemoteValues::GetStringList(const std::string& key) const {
    const auto v = Find(Values(), key);
    if (v.is_string()) {
        // The false argument turns parse exceptions off; malformed text yields a discarded value
        // instead, reported as unreadable.
        const auto parsed = nlohmann::json::parse(v.get<std::string>(), nullptr, false);
        if (parsed.is_discarded()) return std::nullopt;
        return StringListFrom(parsed);
    }
    return StringListFrom(v);
}

nlohmann::json LocalRemoteValues::Values() const {
    return engine::Settings::GetJson("remoteConfig").value_or(nlohmann::json::object());
}

}  // namespace game
