// Device and platform overrides as --sdk and a scenario's `sdk` give them:
// one KEY=VALUE per line. Whatever is accepted, every device fact must read
// back, and the device id must go into the settings as the start-up does.
#include "engine/core/Settings.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlatformControls.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::ScratchDir();  // quiets the log
    // Real side effects stay off: links are recorded, never opened.
    engine::PlatformControls::Reset();
    std::string_view rest = fuzzsupport::AsText(data, size);
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const auto line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const auto key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "platform.openUrl") continue;  // "system" would start a browser
        if (engine::PlatformControls::Has(key))
            engine::PlatformControls::Set(key, value);
        else
            engine::DeviceInfo::Override(key, value);
    }
    (void)engine::DeviceInfo::operatingSystem();
    (void)engine::DeviceInfo::apiLevel();
    (void)engine::DeviceInfo::deviceModel();
    (void)engine::DeviceInfo::systemMemorySize();
    (void)engine::DeviceInfo::graphicsMemorySize();
    (void)engine::DeviceInfo::processorCount();
    (void)engine::DeviceInfo::batteryLevel();
    engine::Settings::Clear();
    engine::Settings::SetJson("remoteConfig.deviceIds",
                              nlohmann::json::array({engine::Application::deviceUniqueIdentifier()}));
    (void)engine::Settings::GetString("remoteConfig");
    engine::PlatformControls::Reset();
    engine::DeviceInfo::ClearOverrides();
    return 0;
}
