#pragma once
// DeviceInfo: facts about the device the game runs on, read from the machine
// (Linux /proc and /sys) with phone-like defaults where a desktop has no
// answer. Every fact can be overridden by key, so rules for particular devices can
// be exercised anywhere:
//   "os" text, "apiLevel" int (default 33), "model" text,
//   "systemMemory" MB, "graphicsMemory" MB (default 2048),
//   "processorCount" int, "battery" 0..1 or -1 (unknown).
// An override value of "" or "auto" returns that key to the machine's answer.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DeviceInfo {
public:
    static std::string operatingSystem();
    static int apiLevel();
    static std::string deviceModel();
    static int systemMemorySize();    // MB
    static int graphicsMemorySize();  // MB
    static int processorCount();
    // 0..1; -1 when the device reports no battery.
    static float batteryLevel();

    // False (with a warning) for an unknown key or a value of the wrong form.
    static bool Override(std::string_view key, std::string_view value);
    static void ClearOverrides();
    static const std::vector<std::string>& Keys();
};

}  // namespace engine
