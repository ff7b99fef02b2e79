// Start-up, scene load, frame cost and heap allocations of the real scenes,
// headless and offscreen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/ColdStart.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/FirstPersonController.h"
#include "engine/input/MoveJoystick.h"
#include "engine/input/PlayerControl.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Display.h"
#include "scenes/BuildList.h"

namespace {

struct HeadlessGame {
    HeadlessGame() {
        engine::Audio::SetDefaultOutput(engine::AudioOutput::Silent);
        engine::Log::SetStderrEnabled(false);
        engine::Prefs::Open("/tmp/skymonkey-bench-prefs.json");
        engine::SceneManager::SetBuildList(scenes::BuildList());
    }
    ~HeadlessGame() { engine::Prefs::Close(); }
    engine::Runtime rt;
};

std::unique_ptr<engine::Display> OpenOffscreen(benchmark::State& state) {
    engine::DisplayOptions o;
    o.offscreen = true;
    o.vsync = false;
    std::string error;
    auto d = engine::Display::Open(o, &error);
    if (!d) state.SkipWithError(("no display: " + error).c_str());
    return d;
}

// Each iteration is a fresh process, so nothing synthesised, built or
// uploaded by an earlier run is reused.
void TimeInFreshProcesses(benchmark::State& state, bench::Cold what) {
    const bool offscreen = state.range(0) != 0;
    for (auto _ : state) {
        const double ms = bench::ColdInChild(what, offscreen);
        if (ms < 0) {
            state.SkipWithError("the child process failed");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
    TimeInFreshProcesses(state, bench::Cold::Start);
}
BENCHMARK(BM_StartUpToFirstFrame)->ArgName("offscreen")->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Loads again in one process, as a player's retry does: the first load,
// which builds what later ones find cached, is BM_FirstLoadGameScene's.
void BM_LoadGameScene(benchmark::State& state) {
    HeadlessGame game;
    game.rt.LoadSceneNow(0);
    game.rt.LoadSceneNow(2);
    game.rt.Step(1.f / 60.f);
    for (auto _ : state) {
        game.rt.LoadSceneNow(2);
        game.rt.Step(1.f / 60.f);
    }
}
BENCHMARK(BM_LoadGameScene)->Unit(benchmark::kMillisecond);

// The first load in a process, before anything it builds is cached.
void BM_FirstLoadGameScene(benchmark::State& state) {
    TimeInFreshProcesses(state, bench::Cold::GameSceneLoad);
}
BENCHMARK(BM_FirstLoadGameScene)->ArgName("offscreen")->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Load and first drawn frame, as the player waits for it.
void BM_LoadGameSceneOffscreen(benchmark::State& state) {
    HeadlessGame game;
    auto display = OpenOffscreen(state);
    if (!display) return;
    game.rt.LoadSceneNow(0);
    game.rt.Step(1.f / 60.f);
    game.rt.LoadSceneNow(2);  // the first load is BM_FirstLoadGameScene's
    game.rt.Step(1.f / 60.f);
    // The first drawn frame (with what it uploads) on its own, to tell it from the build.
    using Clock = std::chrono::steady_clock;
    double frameMs = 0;
    for (auto _ : state) {
        game.rt.LoadSceneNow(2);
        const auto t0 = Clock::now();
        game.rt.Step(1.f / 60.f);
        frameMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    state.counters["first frame ms"] = frameMs / double(state.iterations());
}
BENCHMARK(BM_LoadGameSceneOffscreen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GameSceneFrame(benchmark::State& state) {
    HeadlessGame game;
    game.rt.LoadSceneNow(0);
    game.rt.LoadSceneNow(2);
    game.rt.RunFrames(10);
    for (auto _ : state) game.rt.Step(1.f / 60.f);
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond);

// Heap allocations in steady frames of "GameScene": 0 stands still, 1 walks
// (after a warm-up, so first-time caches do not count). Any allocation is
// reported with the call sites of the first few.
void CountGameSceneAllocations(benchmark::State& state, int frames) {
    const bool walking = state.range(0) != 0;
    HeadlessGame game;
    game.rt.LoadSceneNow(0);
    game.rt.LoadSceneNow(2);
    engine::FirstPersonController* player = engine::PlayerControl::FindPlayer();
    if (walking && (!player || !player->joystick)) {
        state.SkipWithError("no player with a movement stick in GameScene");
        return;
    }
    // Walks 4 s one way and 4 s back, so a long run stays on the level
    // (and crosses the same places again and again).
    constexpr int kLeg = 240;
    int frame = 0;
    float walked = 0.f;
    auto step = [&] {
        const glm::vec3 was = player ? player->transform().position() : glm::vec3(0.f);
        if (walking && frame % kLeg == 0) {
            const float way = (frame / kLeg) % 2 == 0 ? 1.f : -1.f;
            player->joystick->SetScriptedAxis({0.25f * way, way}, float(kLeg + 1) / 60.f);
        }
        game.rt.Step(1.f / 60.f);
        ++frame;
        if (player) walked += glm::distance(player->transform().position(), was);
    };
    // Past the scene's opening (hints and panels that hide themselves after
    // a few seconds) and one whole round of the walking passengers (one comes,
    // waits 10-15 s, leaves, the next comes), so first-time storage is not counted.
    for (int i = 0; i < 2400; ++i) step();
    walked = 0.f;
    // An analytics event is built as JSON and written out as a line: that
    // allocates, and it happens when the game reports something (an ad
    // shown, a minute played), not in a steady frame. Frames that log one
    // are told apart; the report still names everything else they made.
    const std::vector<std::string_view> eventSites{"AnalyticsService::LogEvent", "AnalyticsEventLog::Append",
                                                   "ZuAnalysisManager::CustomEvent"};
    bench::AllocationReport report;
    int allocatingFrames = 0;
    for (auto _ : state) {
        bench::BeginCountingAllocations();
        for (int i = 0; i < frames; ++i) {
            const size_t before = bench::AllocationsSoFar();
            bench::TagAllocations(frame);
            step();
            if (bench::AllocationsSoFar() != before) ++allocatingFrames;
        }
        report = bench::EndCountingAllocations(eventSites);
    }
    int eventFrames = 0;
    std::string when;
    for (const auto& t : report.tagged) {
        const bool event = t.marked > 0;
        eventFrames += event ? 1 : 0;
        when += "  " + std::to_string(t.tag / 60) + " s: " + std::to_string(t.count) + " allocations" +
                (event ? ", " + std::to_string(t.marked) + " of them in logging an analytics event" : std::string()) +
                (t.count > t.marked ? ", sites:\n" + t.sites : "\n");
    }
    // Frames past the recorded allocations cannot be told apart: they count as steady.
    if (!report.allRecorded) eventFrames = 0;
    state.counters["allocs/frame"] = double(report.count) / frames;
    state.counters["bytes/frame"] = double(report.bytes) / frames;
    // Steady frames that allocate (a periodic cost, one frame in many, shows here).
    state.counters["frames allocating"] = allocatingFrames - eventFrames;
    state.counters["event frames"] = eventFrames;
    // Shows that the walking run did walk (there and back: the path's length).
    state.counters["walked m"] = walked;
    if (report.count)
        std::fprintf(stderr, "GameScene %s: %zu allocations in %d frames, by frame (seconds into the scene):\n%s%s",
                     walking ? "walking" : "idle", report.count, frames, when.c_str(),
                     report.allRecorded ? "" : "  (only the first ones were recorded)\n");
}
// 600 frames (10 s): two of the connectivity watch's probes (one every 5 s).
void BM_GameSceneAllocations(benchmark::State& state) {
    CountGameSceneAllocations(state, 600);
}
BENCHMARK(BM_GameSceneAllocations)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
// 3000 frames (50 s): several rounds of the walking passengers, each body
// going off and coming on again.
void BM_GameSceneAllocationsLong(benchmark::State& state) {
    CountGameSceneAllocations(state, 3000);
}
BENCHMARK(BM_GameSceneAllocationsLong)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace bench {

double ColdMs(Cold what, bool offscreen) {
    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    HeadlessGame game;
    std::unique_ptr<engine::Display> display;
    if (offscreen) {
        engine::DisplayOptions o;
        o.offscreen = true;
        o.vsync = false;
        display = engine::Display::Open(o);
        if (!display) return -1;
    }
    game.rt.LoadSceneNow(0);
    game.rt.Step(1.f / 60.f);
    if (what == Cold::GameSceneLoad) {
        // A player sees the splash for many frames before the level loads;
        // the display warms up in its second.
        game.rt.Step(1.f / 60.f);
        t0 = Clock::now();
        game.rt.LoadSceneNow(2);
        game.rt.Step(1.f / 60.f);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double ColdInChild(Cold what, bool offscreen) {
    // Resolved here: inside popen's shell /proc/self/exe would be the shell.
    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) return -1;
    const std::string cmd = "'" + self + "' " + (what == Cold::Start ? "--cold-start=" : "--cold-load=") +
                            (offscreen ? "offscreen" : "headless");
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    double ms = -1;
    if (std::fscanf(p, "%lf", &ms) != 1) ms = -1;
    return pclose(p) == 0 ? ms : -1;
}

}  // namespace bench
