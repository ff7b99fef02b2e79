// The device-settings JSON (remote record "Device_Settings") and the low-end
// list: a parse either fails with a reason or gives records that write back
// to JSON that parses again to the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "game/services/DeviceSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    (void)game::ParseDeviceSettingsJson(text, &why);
    (void)game::ParseLowEndDevices(text, &why);
    if (auto rules = game::ParseDeviceSettings(text, &why)) {
        const std::string written = game::ToJsonText(*rules);
        auto again = game::ParseDeviceSettings(written, &why);
        if (!again || game::ToJsonText(*again) != written) std::abort();
    } else if (why.empty()) {
        std::abort();  // a failure must say why
    }
    return 0;
}
