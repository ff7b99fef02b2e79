#pragma once
// The field tables of the engine's own components (transform, interface,
// physics, audio, display), so scenarios can read them with expect-field.
// The game's components describe their fields next to their own code.
namespace app {

void RegisterEngineFieldTables();

}  // namespace app
