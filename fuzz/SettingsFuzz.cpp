// The settings file and the values given with --sdk or a scenario's `sdk`:
// the input is a settings file; its first line is also one KEY=VALUE. Every
// read of what got in must work, as text too.
#include <fstream>

#include "app/DefaultSettings.h"
#include "engine/core/Settings.h"
#include "fuzz/FuzzSupport.h"

using engine::Settings;

namespace {

void ReadEverything(const nlohmann::json& node, const std::string& path, int depth) {
    Settings::GetString(path);
    Settings::GetInt(path);
    Settings::GetFloat(path);
    Settings::GetBool(path);
    if (auto j = Settings::GetJson(path)) (void)j->dump();
    if (depth > 8 || !node.is_object()) return;
    for (const auto& item : node.items())
        ReadEverything(item.value(), path.empty() ? item.key() : path + "." + item.key(), depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool defaultsOk = Settings::LoadDefaults(app::DefaultSettingsJson());
    if (!defaultsOk) fuzzsupport::Fail("the built-in settings do not load");
    // A small tree to merge over keeps each run fast; the built-in file itself
    // is one of the seeds.
    Settings::LoadDefaults(R"({"sdk":{"max":{"fillRate":1}},"remoteConfig":{},"services":{"probeUrl":"x"}})");

    const auto text = fuzzsupport::AsText(data, size);
    const auto file = fuzzsupport::ScratchDir() / "settings.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    Settings::LoadFile(file);

    const auto line = text.substr(0, text.find('\n'));
    const auto eq = line.find('=');
    if (eq != std::string_view::npos && eq > 0) Settings::Set(line.substr(0, eq), line.substr(eq + 1));

    ReadEverything(*Settings::GetJson(""), "", 0);
    return 0;
}
