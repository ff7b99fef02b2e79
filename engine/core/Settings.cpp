/*
 * Holds the configuration as one JSON tree and answers typed reads by dotted key. LoadDefaults
 * replaces the tree and LoadFile merges into it, so defaults loaded after a file would drop the
 * file's values. Set and SetJson both end in Store, which repairs the text, writes the value and
 * then raises the change event; loading and clearing raise nothing. The getters find their node
 * through Lookup and give the caller's fallback when there is no usable value.
 */
#include "engine/core/Settings.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Utf8.h"

namespace engine {
namespace {

struct SettingsState {
    nlohmann::json root = nlohmann::json::object();
    Event<const std::string&> changed;
};
SettingsState& S() {
    static SettingsState s;
    return s;
}

// Descends one object level per dotted part: "ads.max" finds "ads", then "max" inside it. A
// missing part, or a parent that is not an object, gives null; arrays are not indexed. An empty
// key gives the root. The pointer leads into the live tree, so don't keep it across a write.
const nlohmann::json* Lookup(std::string_view key) {
    const nlohmann::json* node = &S().root;
    while (!key.empty()) {
        const size_t dot = key.find('.');
        const std::string part(key.substr(0, dot));
        key = dot == std::string_view::npos ? std::string_view{} : key.substr(dot + 1);
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

// Objects merge key by key; anything else, arrays and null included, replaces the old value.
// {"a":{"x":1,"y":2}} merged with {"a":{"y":3}} gives {"a":{"x":1,"y":3}}.
void Merge(nlohmann::json& into, const nlohmann::json& from) {
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->is_object() && into.contains(it.key()) && into[it.key()].is_object())
            Merge(into[it.key()], *it);
        else
            into[it.key()] = *it;
    }
}

// Deeper documents are refused: copying or printing a JSON value recurses once
// per level, and no settings file needs more than a handful.
constexpr int kMaxDepth = 64;

// The parser drops what the callback rejects without reporting an error, so the separate flag is
// needed to turn a document that is too deep into the same discarded result as bad syntax.
nlohmann::json ParseLimited(std::string_view text) {
    bool tooDeep = false;
    auto parsed = nlohmann::json::parse(
        text,
        [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > kMaxDepth) tooDeep = true;
            return !tooDeep;
        },
        false);
    return tooDeep ? nlohmann::json(nlohmann::json::value_t::discarded) : parsed;
}

// Replaces invalid UTF-8 in every string and object key of a value; true
// when anything had to change.
bool RepairUtf8(nlohmann::json& value) {
    bool changed = false;
    if (value.is_string()) {
        auto& text = value.get_ref<std::string&>();
        if (!IsValidUtf8(text)) {
            text = ToValidUtf8(text);
            changed = true;
        }
    } else if (value.is_array()) {
        // The |= has no short circuit, so later elements are repaired even after one has changed.
        for (auto& element : value) changed |= RepairUtf8(element);
    } else if (value.is_object()) {
        bool badKey = false;
        for (auto& element : value.items()) {
            changed |= RepairUtf8(element.value());
            badKey |= !IsValidUtf8(element.key());
        }
        // Keys can't be edited in place, so the object is rebuilt. The values were already
        // repaired above. If two keys become equal after repair, the later one wins.
        if (badKey) {
            nlohmann::json repaired = nlohmann::json::object();
            for (auto& element : value.items()) repaired[ToValidUtf8(element.key())] = std::move(element.value());
            value = std::move(repaired);
            changed = true;
        }
    }
    return changed;
}

void WarnOutOfRange(std::string_view key, const nlohmann::json& v, const char* kind) {
    Log::Warning("Settings: '{}' = {} is out of range for {}; using the default", EscapeForLog(key), v.dump(),
                 kind);
}

}  // namespace

bool Settings::LoadDefaults(std::string_view json) {
    auto parsed = ParseLimited(json);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Error("Settings: the built-in defaults are not a JSON object; starting empty");
        // The previous tree is dropped as well, so nothing from before a failed load remains.
        S().root = nlohmann::json::object();
        return false;
    }
    S().root = std::move(parsed);
    return true;
}

bool Settings::LoadFile(const std::filesystem::path& file, bool optional) {
    std::string bytes, error;
    switch (ReadRegularFile(file, bytes, error)) {
        case FileReadResult::Missing:
            // A missing optional file counts as success and leaves the tree as it was.
            if (optional) return true;
            Log::Error("Settings: cannot read {}: no such file; using the defaults", file.string());
            return false;
        case FileReadResult::Failed:
            Log::Error("Settings: cannot read {}: {}; using the defaults", file.string(), error);
            return false;
        case FileReadResult::Ok:
            break;
    }
    // The parser itself refuses text that is not UTF-8.
    auto parsed = ParseLimited(bytes);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Error("Settings: {} is not a valid JSON object; using the defaults", file.string());
        return false;
    }
    // Reached only once the whole file has parsed, so a bad file can't leave a partial merge.
    Merge(S().root, parsed);
    return true;
}

void Settings::Clear() { S().root = nlohmann::json::object(); }

bool Settings::Has(std::string_view key) { return Lookup(key) != nullptr; }

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
    const auto* v = Lookup(key);
    if (!v) return std::string(fallback);
    if (v->is_string()) return v->get<std::string>();
    if (v->is_null()) return std::string(fallback);
    // Other types come back as their JSON text: the number 42 gives "42".
    return v->dump();
}

int Settings::GetInt(std::string_view key, int fallback) {
    const auto* v = Lookup(key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    // is_number_integer is also true for unsigned values, so this test has to come first; a value
    // above the int64 range would otherwise be read as signed.
    if (v->is_number_unsigned()) {
        if (v->get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)) return static_cast<int>(v->get<std::uint64_t>());
    } else if (v->is_number_integer()) {
        const auto n = v->get<std::int64_t>();
        if (n >= kMin && n <= kMax) return static_cast<int>(n);
    } else if (v->is_number_float()) {
        // Fractions truncate toward zero, as a C cast of an in-range value does.
        const double d = v->get<double>();
        // The limits are one wider than int because truncation brings fractions back in:
        // 2147483647.9 gives 2147483647, while 2147483648.0 is refused. NaN fails both comparisons
        // and ends in the fallback.
        if (d > static_cast<double>(kMin) - 1.0 && d < static_cast<double>(kMax) + 1.0) return static_cast<int>(d);
    } else {
        return fallback;
    }
    WarnOutOfRange(key, *v, "an integer");
    return fallback;
}

float Settings::GetFloat(std::string_view key, float fallback) {
    const auto* v = Lookup(key);
    if (!v || !v->is_number()) return fallback;
    const double d = v->get<double>();
    // Checked as a double before narrowing: 1e39 is refused, and NaN fails the comparison too.
    if (std::fabs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
    WarnOutOfRange(key, *v, "a float");
    return fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) {
    const auto* v = Lookup(key);
    if (v && v->is_boolean()) return v->get<bool>();
    if (v && v->is_number()) return v->get<double>() != 0;
    // Only these exact spellings count; "True" or "yes" gives the fallback.
    if (v && v->is_string()) {
        const auto s = v->get<std::string>();
        if (s == "true" || s == "1") return true;
        if (s == "false" || s == "0") return false;
    }
    return fallback;
}

std::optional<nlohmann::json> Settings::GetJson(std::string_view key) {
    const auto* v = Lookup(key);
    if (!v) return std::nullopt;
    // A copy, so later writes to the tree don't affect it.
    return *v;
}

namespace {

// Text from the command line, a scenario or the code may be anything; the
// JSON writer throws on bytes that are not UTF-8 once the value is read back
// as text, so they are replaced here, where they come in, with one warning.
void Store(std::string_view rawKey, nlohmann::json value, bool textRepaired) {
    const std::string key = ToValidUtf8(rawKey);
    // RepairUtf8 must stay first in this condition: behind another operand that is true it would
    // be skipped, and the bad bytes would be stored.
    if (RepairUtf8(value) || textRepaired || key != rawKey)
        Log::Warning("Settings: '{}' was given text that is not valid UTF-8; invalid bytes replaced with U+FFFD",
                     EscapeForLog(rawKey));
    nlohmann::json* node = &S().root;
    std::string_view rest = key;
    while (true) {
        const size_t dot = rest.find('.');
        const std::string part(rest.substr(0, dot));
        // A non-object in the way is replaced: with "a" set to 5, storing "a.b" discards the 5.
        // This also turns the null that operator[] creates for a new part into an object.
        if (!node->is_object()) *node = nlohmann::json::object();
        if (dot == std::string_view::npos) {
            (*node)[part] = std::move(value);
            break;
        }
        node = &(*node)[part];
        rest = rest.substr(dot + 1);
    }
    // Raised after the write, with the repaired key, so a listener can read the new value at once.
    S().changed.Invoke(key);
}

}  // namespace

void Settings::SetJson(std::string_view key, nlohmann::json value) {
    Store(key, std::move(value), false);
}

void Settings::Set(std::string_view key, std::string_view text) {
    // Repair comes before parsing because the parser refuses invalid UTF-8, which would turn
    // otherwise good JSON into a plain string. The view may point into the repaired copy, so that
    // copy must outlive it.
    const bool valid = IsValidUtf8(text);
    const std::string repaired = valid ? std::string() : ToValidUtf8(text);
    const std::string_view clean = valid ? text : std::string_view(repaired);
    auto parsed = ParseLimited(clean);
    // "12" is stored as a number and "abc" as a string; JSON nested too deeply is also kept as a
    // string.
    Store(key, parsed.is_discarded() ? nlohmann::json(std::string(clean)) : std::move(parsed), !valid);
}

Event<const std::string&>& Settings::changed() { return S().changed; }

}  // namespace engine
