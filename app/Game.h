#pragma once
// Game: the running process. Wires the services, loads the first scene and
// drives frames headless (virtual clock), offscreen or in a window.
#include "app/CommandLine.h"

namespace app {

// Returns the process exit code.
int RunGame(const Options& options);

}  // namespace app
