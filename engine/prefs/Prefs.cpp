#include "engine/prefs/Prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Utf8.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/PrivateFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
// Alternatives in PrefType order, so TypeOf can read the variant's index.
using Value = std::variant<std::int32_t, float, std::string>;
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<size_t>(PrefType::Int), Value>, std::int32_t>);
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<size_t>(PrefType::Float), Value>, float>);
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<size_t>(PrefType::String), Value>, std::string>);

// On-disk layout:
//   { "format": "skymonkey-prefs", "version": 1,
//     "entries": { "<key>": { "type": "int" | "float" | "string", "value": ... } } }
// Float entries also carry "bits", the eight hex digits of the IEEE-754 pattern,
// which is what is read back: the decimal "value" is for people reading the
// file, and cannot spell NaN payloads. A hand-written float entry without
// "bits" falls back to "value".
constexpr const char* kFormatName = "skymonkey-prefs";
constexpr int kFormatVersion = 1;

struct Store {
    bool open = false;
    fs::path file;
    std::map<std::string, Value, std::less<>> entries;
    bool dirty = false;
    // Set when an unreadable file could not be moved aside: saving would then
    // overwrite the only copy of whatever it holds.
    bool saveBlocked = false;
};

Store& TheStore() {
    static Store store;
    return store;
}

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

std::string FloatBits(float f) {
    char buf[9];
    auto r = std::to_chars(buf, buf + 8, std::bit_cast<std::uint32_t>(f), 16);
    std::string digits(buf, r.ptr);
    return std::string(8 - digits.size(), '0') + digits;
}

std::optional<float> ParseFloatBits(const std::string& hex) {
    if (hex.size() != 8) return std::nullopt;
    std::uint32_t bits = 0;
    auto r = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
    if (r.ec != std::errc() || r.ptr != hex.data() + hex.size()) return std::nullopt;
    return std::bit_cast<float>(bits);
}

std::string Serialize(const Store& store) {
    Json entries = Json::object();
    for (const auto& [key, value] : store.entries) {
        Json e;
        if (auto* i = std::get_if<std::int32_t>(&value)) {
            e = {{"type", "int"}, {"value", *i}};
        } else if (auto* f = std::get_if<float>(&value)) {
            e = {{"type", "float"}, {"value", static_cast<double>(*f)}, {"bits", FloatBits(*f)}};
        } else {
            e = {{"type", "string"}, {"value", std::get<std::string>(value)}};
        }
        entries[key] = std::move(e);
    }
    Json doc = {{"format", kFormatName}, {"version", kFormatVersion}, {"entries", std::move(entries)}};
    return doc.dump(2) + "\n";
}

// Turns a parsed document into entries; returns an explanation when its shape
// is not one this version writes.
std::optional<std::string> Decode(const Json& doc, std::map<std::string, Value, std::less<>>& out) {
    if (!doc.is_object()) return "top level is not an object";
    auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() || format->get<std::string>() != kFormatName)
        return std::string("missing or wrong \"format\" (expected \"") + kFormatName + "\")";
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer()) return "missing \"version\"";
    if (version->get<std::int64_t>() != kFormatVersion)
        return "unsupported version " + std::to_string(version->get<std::int64_t>());
    auto entries = doc.find("entries");
    if (entries == doc.end() || !entries->is_object()) return "missing \"entries\" object";

    for (const auto& item : entries->items()) {
        const std::string& key = item.key();
        const Json& e = item.value();
        auto bad = [&](const std::string& why) { return "entry \"" + key + "\": " + why; };
        if (!e.is_object()) return bad("not an object");
        auto type = e.find("type");
        auto value = e.find("value");
        if (type == e.end() || !type->is_string()) return bad("missing \"type\"");
        const auto& t = type->get_ref<const std::string&>();
        if (t == "int") {
            if (value == e.end() || !value->is_number_integer()) return bad("int without an integer value");
            bool fits = value->is_number_unsigned()
                            ? value->get<std::uint64_t>() <=
                                  static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                            : value->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                  value->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
            if (!fits) return bad("int out of 32-bit range");
            out[key] = static_cast<std::int32_t>(value->get<std::int64_t>());
        } else if (t == "float") {
            auto bits = e.find("bits");
            if (bits != e.end()) {
                std::optional<float> f;
                if (bits->is_string()) f = ParseFloatBits(bits->get<std::string>());
                if (!f) return bad("\"bits\" is not eight hex digits");
                out[key] = *f;
            } else {
                if (value == e.end() || !value->is_number()) return bad("float without a value");
                double d = value->get<double>();
                if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
                    return bad("float out of range");
                out[key] = static_cast<float>(d);
            }
        } else if (t == "string") {
            if (value == e.end() || !value->is_string()) return bad("string without a string value");
            out[key] = value->get<std::string>();
        } else {
            return bad("unknown type \"" + t + "\"");
        }
    }
    return std::nullopt;
}

// "<file>.corrupt-<UTC time>", with a counter appended if that name is taken,
// so an earlier aside copy is never replaced.
fs::path AsideName(const fs::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    fs::path base = file;
    base += std::string(".corrupt-") + stamp;
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)); ++n) {
        candidate = base;
        candidate += "-" + std::to_string(n);
    }
    return candidate;
}

void MoveAside(Store& store, const std::string& reason) {
    fs::path aside = AsideName(store.file);
    if (::rename(store.file.c_str(), aside.c_str()) == 0) {
        Log::Error("Prefs: {} is unreadable ({}); moved it to {} and started with an empty store",
                   store.file.string(), reason, aside.string());
        return;
    }
    int err = errno;
    store.saveBlocked = true;
    Log::Error(
        "Prefs: {} is unreadable ({}) and could not be moved to {} ({}); started with an empty store "
        "that will not be saved over it",
        store.file.string(), reason, aside.string(), ErrnoText(err));
}

void Load(Store& store) {
    std::string bytes, error;
    switch (ReadRegularFile(store.file, bytes, error)) {
        case FileReadResult::Missing:
            return;
        case FileReadResult::Failed:
            MoveAside(store, "cannot read: " + error);
            return;
        case FileReadResult::Ok:
            break;
    }
    // Whatever the parser or the decoder throws (syntax, a number beyond any
    // double, a value of an unexpected kind) means the same: the file is not
    // one this game can read, and the player must still be able to start.
    std::map<std::string, Value, std::less<>> entries;
    try {
        Json doc;
        try {
            doc = Json::parse(bytes);
        } catch (const Json::exception& e) {
            MoveAside(store, std::string("not valid JSON: ") + e.what());
            return;
        }
        if (auto why = Decode(doc, entries)) {
            MoveAside(store, *why);
            return;
        }
    } catch (const std::exception& e) {
        MoveAside(store, std::string("cannot decode: ") + e.what());
        return;
    }
    store.entries = std::move(entries);
}

void OpenFile(const fs::path& file) {
    Store& s = TheStore();
    s = Store{};
    s.open = true;
    s.file = file;
    Load(s);
}

Store& Opened() {
    Store& s = TheStore();
    if (!s.open) OpenFile(DataDir::File(Prefs::DefaultFileName));
    return s;
}

bool AcceptKey(std::string_view key, const char* op) {
    if (IsValidUtf8(key)) return true;
    Log::Error("Prefs: {} refused: key is not valid UTF-8", op);
    return false;
}

template <typename T>
const T* Find(std::string_view key) {
    Store& s = Opened();
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return nullptr;
    return std::get_if<T>(&it->second);
}

// The same kind and, for floats, the same bits: what a save would write anyway.
bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

void Put(std::string_view key, Value value) {
    Store& s = Opened();
    // A key already there is written in place: the game rewrites the same few
    // keys while it plays, and a copy of the key would be an allocation each time.
    // Scenes also write their state back at every load; a value that is
    // already there leaves the store clean, so the next Save has nothing to write.
    if (auto it = s.entries.find(key); it != s.entries.end()) {
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        s.entries.emplace(std::string(key), std::move(value));
    }
    s.dirty = true;
}

}  // namespace

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "?";
}

void Prefs::Open(const std::filesystem::path& file) {
    OpenFile(file);
}

void Prefs::Open() {
    OpenFile(DataDir::File(DefaultFileName));
}

bool Prefs::Close() {
    Store& s = TheStore();
    if (!s.open) return true;
    bool saved = Save();
    s = Store{};
    return saved;
}

bool Prefs::IsOpen() {
    return TheStore().open;
}

std::filesystem::path Prefs::FilePath() {
    return TheStore().file;
}

void Prefs::SetInt(std::string_view key, std::int32_t value) {
    if (AcceptKey(key, "SetInt")) Put(key, value);
}

void Prefs::SetFloat(std::string_view key, float value) {
    if (AcceptKey(key, "SetFloat")) Put(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    if (!AcceptKey(key, "SetString")) return;
    if (!IsValidUtf8(value)) {
        Log::Error("Prefs: SetString(\"{}\") refused: value is not valid UTF-8", key);
        return;
    }
    Put(key, std::string(value));
}

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    auto* v = Find<std::int32_t>(key);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    auto* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) {
    return Opened().entries.contains(key);
}

std::optional<PrefType> Prefs::TypeOf(std::string_view key) {
    Store& s = Opened();
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return std::nullopt;
    return static_cast<PrefType>(it->second.index());
}

std::vector<std::string> Prefs::Keys() {
    std::vector<std::string> keys;
    for (const auto& entry : Opened().entries) keys.push_back(entry.first);
    return keys;
}

void Prefs::DeleteKey(std::string_view key) {
    Store& s = Opened();
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return;
    s.entries.erase(it);
    s.dirty = true;
}

void Prefs::DeleteAll() {
    Store& s = Opened();
    if (s.entries.empty()) return;
    s.entries.clear();
    s.dirty = true;
}

bool Prefs::Save() {
    Store& s = Opened();
    if (!s.dirty) return true;
    if (s.saveBlocked) {
        Log::Error(
            "Prefs: not saving: {} could not be moved aside and would be overwritten; changes kept in memory",
            s.file.string());
        return false;
    }
    std::string error, bytes;
    try {
        bytes = Serialize(s);
    } catch (const Json::exception& e) {
        // Inputs are checked on the way in, so this means a bug, not bad data.
        Log::Error("Prefs: cannot encode the store for {} ({}); changes kept in memory", s.file.string(),
                   e.what());
        return false;
    }
    if (!WritePrivateFileAtomically(s.file, bytes, error)) {
        Log::Error("Prefs: save to {} failed ({}); changes kept in memory", s.file.string(), error);
        return false;
    }
    s.dirty = false;
    return true;
}

bool Prefs::HasPendingChanges() {
    Store& s = TheStore();
    return s.open && s.dirty;
}

}  // namespace engine
