#include "app/Game.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <random>

#include "app/DefaultSettings.h"
#include "app/ScenarioCommands.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/Prefs.h"
#include "scenes/BuildList.h"

namespace app {
namespace {

std::atomic<bool> gStopSignal{false};

void OnStopSignal(int) { gStopSignal = true; }

bool StopRequested(engine::Runtime& rt) {
    if (gStopSignal) rt.RequestQuit();
    return rt.quitRequested();
}

}  // namespace

int RunGame(const Options& options) {
    const bool scenario = options.scenario.has_value();
    if (scenario) {
        // Scenario runs print every log line on stdout for whoever drives them.
        engine::Log::SetStdoutEnabled(true);
        engine::Log::SetStderrEnabled(false);
    }
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    if (options.dataDir) engine::DataDir::SetOverride(*options.dataDir);
    engine::Random::InitState(options.seed ? *options.seed : std::random_device{}());

    engine::Settings::LoadDefaults(DefaultSettingsJson());
    if (options.settingsFile)
        engine::Settings::LoadFile(*options.settingsFile);
    else
        engine::Settings::LoadFile(engine::DataDir::File("settings.json"), /*optional=*/true);
    for (const auto& [key, value] : options.sdk) engine::Settings::Set(key, value);

    // Headless runs never touch a sound card; the silent device keeps time.
    if (options.headless || scenario) engine::Audio::SetDefaultOutput(engine::AudioOutput::Silent);

    engine::Runtime rt;
    engine::Input::EnsureSystem();
    engine::Prefs::Open();
    engine::SceneManager::SetBuildList(scenes::BuildList());

    const float dt = options.frameDt;
    auto step = [&] { rt.Step(dt); };
    auto done = [&] {
        if (StopRequested(rt)) return true;
        if (options.frames && rt.clock.frameCount >= *options.frames) return true;
        if (options.seconds && rt.clock.time + 1e-6 >= *options.seconds) return true;
        return false;
    };

    rt.LoadSceneNow(0);
    int exitCode = 0;
    if (scenario) {
        ScenarioRunner runner(rt, dt, step);
        RegisterEngineCommands(runner);
        exitCode = runner.RunFile(*options.scenario);
    } else {
        bool headless = options.headless || options.offscreen;
        std::optional<float> limit = options.seconds;
        if (!headless) {
            std::fprintf(stderr,
                         "skymonkey: no game window is available in this build; running headless for 10 s "
                         "(use --headless, --offscreen or xvfb-run)\n");
            headless = true;
            if (!limit) limit = 10.f;
        }
        while (!done()) {
            if (limit && rt.clock.time + 1e-6 >= *limit) break;
            step();
        }
    }
    // Orderly quit: pending preference writes are kept.
    engine::Prefs::Close();
    return exitCode;
}

}  // namespace app
