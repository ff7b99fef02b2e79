#pragma once
// The built-in settings (data/settings.json compiled in).
namespace app {

const char* DefaultSettingsJson();

}  // namespace app
