#pragma once
// PlatformControls: one switchboard for every simulated or overridable
// platform fact, used by the scenario runner ("sdk KEY VALUE"), the command
// line and tests. Set() returns false for an unknown key and, with a
// warning, for a value of the wrong form; nothing changes then.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PlatformControlInfo {
    std::string key;
    std::string values;  // accepted values
    std::string meaning;
};

class PlatformControls {
public:
    static bool Set(std::string_view key, std::string_view value);
    static bool Has(std::string_view key);
    static const std::vector<PlatformControlInfo>& Describe();
    // Every platform service back to its defaults (tests).
    static void Reset();
};

}  // namespace engine
