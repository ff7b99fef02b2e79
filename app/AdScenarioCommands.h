#pragma once
// Scenario commands for the simulated ad SDKs, the wall clock, the
// application's pause and resume, and native alerts.
namespace app {

class ScenarioRunner;
void RegisterAdCommands(ScenarioRunner& runner);

}  // namespace app
