// The settings file: any content either merges (a JSON object) or is
// refused with one log line, and the earlier values stay readable.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = "/tmp/skymonkey-fuzz-settings-" + std::to_string(getpid()) + ".json";
    static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
    (void)quiet;
    engine::Settings::LoadDefaults(R"({"services":{"probeUrl":"https://www.example.com/"},"sdk":{}})");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    if (!engine::Settings::LoadFile(file)) {
        if (engine::Settings::GetString("services.probeUrl") != "https://www.example.com/") std::abort();
    }
    (void)engine::Settings::GetString("services.probeUrl");
    (void)engine::Settings::GetInt("sdk.firebase.fetchesPerHour", 5);
    (void)engine::Settings::GetFloat("sdk.firebase.fetchDelay", 0.3f);
    (void)engine::Settings::GetBool("services.debugConsole", false);
    return 0;
}
