#include "engine/core/Settings.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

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

void Merge(nlohmann::json& into, const nlohmann::json& from) {
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->is_object() && into.contains(it.key()) && into[it.key()].is_object())
            Merge(into[it.key()], *it);
        else
            into[it.key()] = *it;
    }
}

}  // namespace

bool Settings::LoadDefaults(std::string_view json) {
    auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Error("Settings: the built-in defaults are not a JSON object; starting empty");
        S().root = nlohmann::json::object();
        return false;
    }
    S().root = std::move(parsed);
    return true;
}

bool Settings::LoadFile(const std::filesystem::path& file, bool optional) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (optional) return true;
        Log::Error("Settings: cannot read {}; using the defaults", file.string());
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto parsed = nlohmann::json::parse(ss.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Error("Settings: {} is not a valid JSON object; using the defaults", file.string());
        return false;
    }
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
    return v->dump();
}

int Settings::GetInt(std::string_view key, int fallback) {
    const auto* v = Lookup(key);
    if (v && v->is_number()) return v->get<int>();
    if (v && v->is_boolean()) return v->get<bool>() ? 1 : 0;
    return fallback;
}

float Settings::GetFloat(std::string_view key, float fallback) {
    const auto* v = Lookup(key);
    return v && v->is_number() ? v->get<float>() : fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) {
    const auto* v = Lookup(key);
    if (v && v->is_boolean()) return v->get<bool>();
    if (v && v->is_number()) return v->get<double>() != 0;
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
    return *v;
}

void Settings::SetJson(std::string_view key, nlohmann::json value) {
    nlohmann::json* node = &S().root;
    std::string_view rest = key;
    while (true) {
        const size_t dot = rest.find('.');
        const std::string part(rest.substr(0, dot));
        if (!node->is_object()) *node = nlohmann::json::object();
        if (dot == std::string_view::npos) {
            (*node)[part] = std::move(value);
            break;
        }
        node = &(*node)[part];
        rest = rest.substr(dot + 1);
    }
    S().changed.Invoke(std::string(key));
}

void Settings::Set(std::string_view key, std::string_view text) {
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    SetJson(key, parsed.is_discarded() ? nlohmann::json(std::string(text)) : std::move(parsed));
}

Event<const std::string&>& Settings::changed() { return S().changed; }

}  // namespace engine
