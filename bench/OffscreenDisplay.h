#pragma once
// The display the offscreen benchmarks draw through, and how they time a
// frame against the bare draw path (a camera clearing to a colour).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>


#include "bench/Stats.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"

namespace bench {

// 1280x720 off-screen without vsync; null (and the benchmark skipped) without one.
inline std::unique_ptr<engine::Display> OpenOffscreenDisplay(benchmark::State& state) {
    engine::DisplayOptions o;
    o.offscreen = true;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    std::string error;
    auto display = engine::Display::Open(o, &error);
    if (!display) state.SkipWithError(("no display: " + error).c_str());
    return display;
}

// Steps `frames` frames, adding each one's wall time (and, when asked, the
// main thread's own time) in ms.
inline void AddFrameTimes(engine::Runtime& rt, int frames, std::vector<double>& ms,
                          std::vector<double>* threadMs = nullptr) {
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadSeconds();
        rt.Step(1.f / 60);
        if (threadMs) threadMs->push_back((ThreadSeconds() - c0) * 1e3);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
}

// The CPU time of the software rasteriser's raster threads (Mesa names them
// "llvmpipe-N") and the time they waited for a core, from /proc/self/task
// (zero on any other driver). The raster work a frame hands off, told apart
// from the machine's load: on a busy machine the wall-clock ratio mostly
// shows the load, the raster threads' own time far less.
struct ThreadTimes {
    double runMs = 0, waitMs = 0;
    int frames = 0;
};
inline ThreadTimes RasterThreadsTime() {
    ThreadTimes t;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (!std::getline(comm, name) || name.rfind("llvmpipe", 0) != 0) continue;
        std::ifstream in(task.path() / "schedstat");
        double runNs = 0, waitNs = 0;
        if (in >> runNs >> waitNs) t.runMs += runNs * 1e-6, t.waitMs += waitNs * 1e-6;
    }
    return t;
}

// Six blocks of bare frames alternating with scene frames, `show(scene)`
// switching between them before each block (two frames then pass, so the
// switch itself is not timed): the machine's speed cancels out of a ratio.
// `threadMs`, when given, gets the main thread's own times, bare [0] and scene [1];
// `raster`, the raster threads' (RasterThreadsTime) over the timed frames, likewise.
template <class Show>
void TimeAlternating(engine::Runtime& rt, std::vector<double>& bareMs, std::vector<double>& sceneMs, Show show,
                     std::vector<double>* threadMs = nullptr, ThreadTimes* raster = nullptr) {
    constexpr int kFrames = 10;
    for (int block = 0; block < 6; ++block)
        for (bool scene : {false, true}) {
            show(scene);
            rt.RunFrames(2);
            const ThreadTimes before = raster ? RasterThreadsTime() : ThreadTimes{};
            AddFrameTimes(rt, kFrames, scene ? sceneMs : bareMs, threadMs ? &threadMs[scene ? 1 : 0] : nullptr);
            if (!raster) continue;
            const ThreadTimes after = RasterThreadsTime();
            ThreadTimes& sum = raster[scene ? 1 : 0];
            sum.runMs += after.runMs - before.runMs;
            sum.waitMs += after.waitMs - before.waitMs;
            sum.frames += kFrames;
        }
}

// The raster threads' time a frame, scene and bare, and the scene's wait for a core.
inline void ReportRasterThreads(benchmark::State& state, const ThreadTimes raster[2]) {
    if (raster[0].frames == 0 || raster[1].frames == 0) return;
    state.counters["raster ms"] = raster[1].runMs / raster[1].frames;
    state.counters["bare raster ms"] = raster[0].runMs / raster[0].frames;
    state.counters["raster wait ms"] = raster[1].waitMs / raster[1].frames;
}

// The floor of the draw path: a camera clearing to a colour.
inline engine::GameObject& BareCamera() {
    auto& bare = engine::GameObject::Create("Bare Camera");
    bare.tag = "MainCamera";
    bare.AddComponent<engine::Camera>().clearWithSky = false;
    return bare;
}

inline void ReportAgainstBare(benchmark::State& state, double bareMs, double sceneMs) {
    state.counters["bare ms"] = bareMs;
    state.counters["frame ms"] = sceneMs;
    state.counters["ratio"] = sceneMs / std::max(bareMs, 1e-6);
}

}  // namespace bench
