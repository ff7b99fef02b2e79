#pragma once
// The scenario commands that reach into the engine's modules (interface,
// input, simulation controls) beyond the runner's core set.
#include "app/ScenarioRunner.h"

namespace app {

void RegisterEngineCommands(ScenarioRunner& runner);

}  // namespace app
