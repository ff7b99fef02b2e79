#pragma once
// Scenario commands that read what the simulated analytics service recorded
// (this run's part of the event log in the data folder).
#include "app/ScenarioRunner.h"

namespace app {

void RegisterServiceCommands(ScenarioRunner& runner);

}  // namespace app
