#include "app/Game.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "app/DefaultSettings.h"
#include "app/DesktopPlay.h"
#include "app/FrameStatsOverlay.h"
#include "app/AdScenarioCommands.h"
#include "app/ServiceScenarioCommands.h"
#include "app/ScenarioCommands.h"
#include "app/SafeAreaInsets.h"
#include "app/ScenarioRunner.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformControls.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Display.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/services/ZuAnalysisManager.h"
#include "scenes/BuildList.h"

namespace app {
namespace {

// SIGTERM and SIGINT (a phone's "swipe away", a desktop's kill or Ctrl+C)
// end the game in order: the frame in progress finishes, then the quit path
// saves. The handler only records which signal came.
volatile std::sig_atomic_t gStopSignal = 0;

void OnStopSignal(int sig) {
    gStopSignal = sig;
}

bool DesktopSessionPresent() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// A sound card, or a sound server we could reach.
bool SoundDeviceLikely() {
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (const char* p = std::getenv("PULSE_SERVER"); p && *p) return true;
    if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r) {
        const std::filesystem::path run(r);
        if (std::filesystem::exists(run / "pulse", ec) || std::filesystem::exists(run / "pipewire-0", ec))
            return true;
    }
    return false;
}

// A scenario's `restart` runs the rest of the file in a fresh process: these
// tell the new process where to go on and whether it is still a QA device.
constexpr const char* kResumeEnv = "SKYMONKEY_SCENARIO_RESUME";
constexpr const char* kPlayerDeviceEnv = "SKYMONKEY_SCENARIO_PLAYER_DEVICE";

int TakeResumeLine() {
    const char* v = std::getenv(kResumeEnv);
    int line = 1;
    if (v && !ParseScenarioInt(v, line)) line = 1;
    unsetenv(kResumeEnv);
    return std::max(1, line);
}

// Replaces this process with the same program and arguments. Nothing is
// saved on the way: the store keeps only what the game saved, as after a kill.
std::string Reexec(int nextLine, bool qaDevice) {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
    if (args.empty()) return "cannot read this process's command line";
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv(kResumeEnv, std::to_string(nextLine).c_str(), 1);
    if (!qaDevice) setenv(kPlayerDeviceEnv, "1", 1);
    std::fflush(stdout);
    std::fflush(stderr);
    execv("/proc/self/exe", argv.data());
    return fmt::format("could not start the game again: {}", std::strerror(errno));
}

// How many of the scenario's first lines are comments, blank or `sdk`
// controls, up to the last control; `head` gets their text.
int LeadingControlLines(const std::string& path, std::string& head) {
    std::ifstream in(path);
    int n = 0, controls = 0;
    std::string text;
    for (std::string line; std::getline(in, line);) {
        ++n;
        text += line + "\n";
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        if (line.compare(start, 4, "sdk ") != 0) break;
        controls = n;
        head = text;
    }
    return controls;
}

// A window without vsync would otherwise spin as fast as the machine goes.
constexpr int kFrameCapWithoutVsync = 60;

bool StopRequested(engine::Runtime& rt) {
    if (gStopSignal != 0) rt.RequestQuit();
    return rt.quitRequested();
}

}  // namespace

int RunGame(const Options& options) {
    // First of all, so a signal at any later point of the start-up is an orderly stop.
    gStopSignal = 0;
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    const bool scenario = options.scenario.has_value();
    // A bot's run is watched like a scenario's: every line on stdout, as a QA device.
    const bool qaRun = scenario || options.autoplay;
    if (qaRun) {
        // Scenario runs print every log line on stdout for whoever drives them.
        engine::Log::SetStdoutEnabled(true);
        engine::Log::SetStderrEnabled(false);
    } else {
        // Informational lines are for QA devices: an ordinary run keeps to
        // warnings and errors from its first line, until the remote switches
        // name this device.
        engine::Log::SetFilter(engine::LogFilter::WarningsAndErrors);
    }
    if (options.dataDir) engine::DataDir::SetOverride(*options.dataDir);
    engine::Random::InitState(options.seed ? *options.seed : std::random_device{}());

    engine::Settings::LoadDefaults(DefaultSettingsJson());
    if (options.settingsFile)
        engine::Settings::LoadFile(*options.settingsFile);
    else
        engine::Settings::LoadFile(engine::DataDir::File("settings.json"), /*optional=*/true);
    // Headless runs answer the connectivity probe themselves, so a machine
    // without a network does not get the blocking no-internet panel; a run
    // that wants the real probe (or a failing one) says so with http.force.
    if (options.headless || scenario) engine::PlatformControls::Set("http.force", "ok");
    if (scenario) {
        // The analytics start and the remote fetch answer on the next frames, so
        // the QA log level is in force before a scenario's first checks.
        for (const char* key : {"sdk.firebase.initDelay", "sdk.firebase.fetchDelay"})
            if (!engine::Settings::Has(key)) engine::Settings::Set(key, "0");
    }
    for (const auto& [key, value] : options.sdk) {
        if (engine::PlatformControls::Has(key))
            engine::PlatformControls::Set(key, value);
        else
            engine::Settings::Set(key, value);
    }
    // A player closes full-screen ads by hand; anything else (scenarios,
    // timed headless runs) needs them to close by themselves to go on.
    if (((!scenario && !options.headless && !options.offscreen) || options.autoplay) &&
        !engine::Settings::Has("sdk.ads.autoClose"))
        engine::Settings::Set("sdk.ads.autoClose", "0");
    if (qaRun && !std::getenv(kPlayerDeviceEnv)) {
        // A scenario run is a QA device: its id joins the remote "deviceIds"
        // list, so informational log lines stay on for the checks to read
        // (until the scenario asks for a normal player's device).
        auto ids = engine::Settings::GetJson("remoteConfig.deviceIds").value_or(nlohmann::json::array());
        if (!ids.is_array()) ids = nlohmann::json::array();
        ids.push_back(engine::Application::deviceUniqueIdentifier());
        engine::Settings::SetJson("remoteConfig.deviceIds", ids);
    }

    // Headless runs never touch a sound card; the silent device keeps time.
    // Without any sound device on the machine, skip the probing (and the
    // sound library's complaints) altogether.
    if (options.headless || scenario || !SoundDeviceLikely())
        engine::Audio::SetDefaultOutput(engine::AudioOutput::Silent);

    engine::Runtime rt;
    engine::Input::EnsureSystem();
    engine::Input::SetTouchControls(options.touch);
    engine::Prefs::Open();
    engine::SceneManager::SetBuildList(scenes::BuildList());

    const float dt = options.frameDt;
    auto done = [&] {
        if (StopRequested(rt)) return true;
        if (options.frames && rt.clock.frameCount >= *options.frames) return true;
        if (options.seconds && rt.clock.time + 1e-6 >= *options.seconds) return true;
        return false;
    };

    // A display draws every frame: a window, or an off-screen surface that
    // screenshots can read. Headless runs have none.
    std::unique_ptr<engine::Display> display;
    bool fellBack = false;
    if (!options.headless && !options.offscreen && !DesktopSessionPresent()) {
        std::fprintf(
            stderr,
            "skymonkey: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); running "
            "headless for 10 s of game time (use --headless, --offscreen or xvfb-run -a)\n");
        fellBack = true;
    } else if (!options.headless) {
        engine::DisplayOptions d;
        d.offscreen = options.offscreen;
        d.fullscreen = options.fullscreen;
        d.gles = options.gles;
        d.width = options.windowWidth;
        d.height = options.windowHeight;
        std::string why;
        display = engine::Display::Open(d, &why);
        if (!display) {
            if (options.offscreen) {
                std::fprintf(stderr, "skymonkey: cannot render offscreen: %s\n", why.c_str());
                engine::Prefs::Close();
                return 1;
            }
            std::fprintf(stderr,
                         "skymonkey: no display could be opened (%s); running headless for 10 s of game time "
                         "(use --headless, --offscreen or xvfb-run -a)\n",
                         why.c_str());
            fellBack = true;
        }
    }
    if (display) {
        // Links in the window open the system browser.
        engine::PlatformControls::Set("platform.openUrl", "system");
        engine::Display* shown = display.get();
        FrameStatsOverlay::Install([shown] { return shown->drawCalls(); }, FrameStatsOverlay::allocationCounter());
    }

    if (options.safeArea) {
        const auto& s = *options.safeArea;
        SafeAreaInsets::Install({s[0], s[1], s[2], s[3]});
    }
    rt.LoadSceneNow(0);
    int exitCode = 0;
    std::unique_ptr<game::AutoplayBot> bot;
    if (options.autoplay) {
        game::AutoplayOptions o;
        o.window = display && !display->offscreen();
        o.repeat = engine::Settings::GetBool("autoplay.repeat", false);
        o.stepBudget = engine::Settings::GetFloat("autoplay.stepBudget", o.stepBudget);
        o.debug = engine::Settings::GetBool("autoplay.debug", false);
        bot = std::make_unique<game::AutoplayBot>(o);
    }
    auto stepVirtual = [&] {
        if (display && !display->PumpEvents()) rt.RequestQuit();
        if (StopRequested(rt)) return;
        rt.Step(dt);
    };
    if (scenario) {
        // Scenarios always run on the virtual clock; with a display every
        // stepped frame is drawn too.
        ScenarioRunner runner(rt, dt, stepVirtual);
        RegisterEngineCommands(runner);
        RegisterAdCommands(runner);
        RegisterServiceCommands(runner);
        runner.Register("screenshot", [&](const std::vector<std::string>& a) -> std::string {
            if (a.size() != 1) return "usage: screenshot FILE";
            if (!display) return "screenshots need a renderer (run with --offscreen or in a window)";
            if (!display->SaveScreenshot(a[0])) return fmt::format("could not write '{}'", a[0]);
            return {};
        });
        runner.SetRestartHandler(Reexec);
        // The script's leading `sdk` lines are this launch's controls and run
        // before the first frame; the rest starts once the services' start-up
        // is over (a few frames on the scenario delays), so a QA device's log
        // level holds from its first line on.
        int firstLine = TakeResumeLine();
        if (firstLine == 1) {
            std::string head;
            const int controls = LeadingControlLines(*options.scenario, head);
            if (controls > 0) {
                exitCode = runner.RunText(head);
                firstLine = controls + 1;
            }
        }
        for (int i = 0; exitCode == 0 && i < 30 && game::ZuAnalysisManager::Instance &&
                        !game::ZuAnalysisManager::Instance->startUpEnded();
             ++i)
            runner.StepFrame();
        if (exitCode == 0) exitCode = runner.RunFile(*options.scenario, firstLine);
    } else if (!display || display->offscreen()) {
        std::optional<float> limit = options.seconds;
        if (fellBack && !limit) limit = 10.f;
        // Game time stands still while the game is paused (time scale 0) and
        // gains nothing from a step too small for its precision; the frame
        // bound ends the run all the same.
        const double frameBound = limit ? std::ceil(double(*limit) / double(dt)) : 0.0;
        const int firstFrame = rt.clock.frameCount;
        while (!done()) {
            if (limit && (rt.clock.time + 1e-6 >= *limit || double(rt.clock.frameCount - firstFrame) >= frameBound))
                break;
            if (bot) {
                bot->Tick();
                if (bot->over()) break;
            }
            stepVirtual();
        }
        if (bot) exitCode = bot->exitCode();
    } else {
        // A window plays in real time, with the mouse captured for looking.
        auto desktop = rt.sceneLoaded().AddListener([](engine::Scene& s) { DesktopPlay::AttachTo(s); });
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        // A bot's demo can leave pictures of itself in the data dir ("autoplay-N.png").
        const float shotEvery = bot ? engine::Settings::GetFloat("autoplay.screenshotEvery", 0.f) : 0.f;
        double nextShot = shotEvery;
        int shots = 0;
        while (!done() && !display->closed()) {
            if (!display->PumpEvents()) break;
            if (engine::AppLifecycle::inBackground()) {
                // Nothing to show and no game time passes: sleep until the
                // window hears something (a restore), and do not count the
                // time away as a frame.
                display->WaitForEvents(100);
                last = Clock::now();
                continue;
            }
            const auto now = Clock::now();
            float real = std::chrono::duration<float>(now - last).count();
            last = now;
            if (bot) bot->Tick();
            rt.Step(std::clamp(real, 1e-4f, 0.1f));
            if (shotEvery > 0.f && rt.clock.unscaledTime >= nextShot) {
                nextShot += shotEvery;
                display->SaveScreenshot((engine::DataDir::Path() / fmt::format("autoplay-{}.png", ++shots)).string());
            }
            // With vsync the swap paces the loop; without it (or with a
            // target frame rate set) the loop sleeps out the rest of the frame.
            const int target = engine::Application::targetFrameRate();
            const int cap = target > 0 ? target : (display->vsync() ? 0 : kFrameCapWithoutVsync);
            if (cap > 0) std::this_thread::sleep_until(now + std::chrono::microseconds(1000000 / cap));
        }
    }
    if (bot && exitCode == 0) exitCode = bot->exitCode();
    // Orderly quit: pending preference writes are kept.
    engine::Prefs::Close();
    if (gStopSignal != 0) {
        const int sig = gStopSignal;
        std::fprintf(stderr, "skymonkey: stopped by %s; progress saved\n", sig == SIGTERM ? "SIGTERM" : "SIGINT");
        return 128 + sig;
    }
    return exitCode;
}

}  // namespace app
