/*
 * Answers each question about the device from a process-wide map of overrides first and, without
 * one, from the machine or a fixed default. Override checks the text by the kind of its key before
 * storing it, so the getters parse a stored value without testing the result. The operating system
 * and model texts are read once and kept, while memory and battery are read anew on each call that
 * reaches the machine. The map has no lock, so it must not be changed while another thread reads
 * it.
 */
#include "engine/platform/DeviceInfo.h"

#include <sys/utsname.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::map<std::string, std::string, std::less<>>& Overrides() {
    static std::map<std::string, std::string, std::less<>> o;
    return o;
}

// The pointer leads into the map and holds until that key is erased or the map is cleared, so the
// getters copy or parse the value at once.
const std::string* Find(std::string_view key) {
    auto it = Overrides().find(key);
    return it == Overrides().end() ? nullptr : &it->second;
}

// Accepts text that is one whole number fitting a long: "12" gives 12, while "12a", "+12" and ""
// give nothing.
std::optional<long> ParseInt(std::string_view s) {
    long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<float> ParseFloat(std::string_view s) {
    try {
        size_t used = 0;
        std::string str(s);
        // stof throws on text without a number or out of range, which the catch turns into no
        // value; the used count then rejects a tail, as in "0.5x".
        float v = std::stof(str, &used);
        if (used != str.size()) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

std::string ReadLine(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::string line;
    if (in) std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

std::string OsReleaseName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            // 12 is the length of the prefix. One surrounding pair of quotes is dropped, so
            // PRETTY_NAME="Linux X" yields Linux X.
            std::string v = line.substr(12);
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            return v;
        }
    }
    return {};
}

enum class Kind { Text, Int, Battery };

const std::map<std::string, Kind, std::less<>>& KeyKinds() {
    static const std::map<std::string, Kind, std::less<>> k = {
        {"os", Kind::Text},          {"apiLevel", Kind::Int},       {"model", Kind::Text},
        {"systemMemory", Kind::Int}, {"graphicsMemory", Kind::Int}, {"processorCount", Kind::Int},
        {"battery", Kind::Battery}};
    return k;
}

}  // namespace

std::string DeviceInfo::operatingSystem() {
    if (auto* o = Find("os")) return *o;
    static const std::string os = [] {
        utsname u{};
        std::string text = "Linux";
        if (uname(&u) == 0) text = std::string(u.sysname) + " " + u.release;
        const std::string distro = OsReleaseName();
        if (!distro.empty()) text += " / " + distro;
        return text;
    }();
    return os;
}

int DeviceInfo::apiLevel() {
    // Override stored this text only after it parsed as 0 to 1'000'000'000, so there is a value
    // here and it fits an int.
    if (auto* o = Find("apiLevel")) return int(*ParseInt(*o));
    return 33;
}

std::string DeviceInfo::deviceModel() {
    if (auto* o = Find("model")) return *o;
    static const std::string model = [] {
        std::string name = ReadLine("/sys/devices/virtual/dmi/id/product_name");
        return name.empty() ? std::string("Linux PC") : name;
    }();
    return model;
}

int DeviceInfo::systemMemorySize() {
    if (auto* o = Find("systemMemory")) return int(*ParseInt(*o));
    std::ifstream in("/proc/meminfo");
    std::string key;
    long kb = 0;
    std::string unit;
    // Each line is taken as name, number and unit. The total is in kB, so 16384000 gives 16000 MB;
    // an unreadable file gives 0.
    while (in >> key >> kb >> unit)
        if (key == "MemTotal:") return int(kb / 1024);
    return 0;
}

int DeviceInfo::graphicsMemorySize() {
    if (auto* o = Find("graphicsMemory")) return int(*ParseInt(*o));
    return 2048;
}

int DeviceInfo::processorCount() {
    if (auto* o = Find("processorCount")) return int(*ParseInt(*o));
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}

float DeviceInfo::batteryLevel() {
    if (auto* o = Find("battery")) return *ParseFloat(*o);
    std::error_code ec;
    std::vector<std::filesystem::path> batteries;
    // With ec, a missing folder gives an empty loop instead of an exception.
    for (auto& e : std::filesystem::directory_iterator("/sys/class/power_supply", ec))
        if (e.path().filename().string().rfind("BAT", 0) == 0) batteries.push_back(e.path());
    // Directory order is unspecified; sorting makes BAT0 win over BAT1 on every call.
    std::sort(batteries.begin(), batteries.end());
    for (auto& b : batteries) {
        auto pct = ParseInt(ReadLine(b / "capacity"));
        if (pct) return std::clamp(float(*pct) / 100.f, 0.f, 1.f);
    }
    return -1.f;
}

bool DeviceInfo::Override(std::string_view key, std::string_view value) {
    auto k = KeyKinds().find(key);
    if (k == KeyKinds().end()) {
        Log::Warning("DeviceInfo: unknown setting '{}'", key);
        return false;
    }
    if (value.empty() || value == "auto") {
        Overrides().erase(std::string(key));
        return true;
    }
    switch (k->second) {
        case Kind::Text:
            break;
        case Kind::Int:
            // A refused value leaves an earlier override of the key in place.
            if (auto v = ParseInt(value); !v || *v < 0 || *v > 1'000'000'000) {
                Log::Warning("DeviceInfo: '{}' needs a whole number, not '{}'", key, value);
                return false;
            }
            break;
        case Kind::Battery:
            // "nan" parses as a float but fails every comparison here, so it is refused too.
            if (auto v = ParseFloat(value); !v || !((*v >= 0.f && *v <= 1.f) || *v == -1.f)) {
                Log::Warning("DeviceInfo: 'battery' needs a level from 0 to 1 (or -1), not '{}'", value);
                return false;
            }
            break;
    }
    Overrides()[std::string(key)] = std::string(value);
    return true;
}

void DeviceInfo::ClearOverrides() {
    Overrides().clear();
}

const std::vector<std::string>& DeviceInfo::Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out;
        for (auto& [k, v] : KeyKinds()) out.push_back(k);
        return out;
    }();
    return keys;
}

}  // namespace engine
