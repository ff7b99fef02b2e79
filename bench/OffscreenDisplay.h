#pragma once
// The display the offscreen benchmarks draw through, and how they time a
// frame against the bare draw path (a camera clearing to a colour).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// Six blocks of bare frames alternating with scene frames, `show(scene)`
// switching between them before each block (two frames then pass, so the
// switch itself is not timed): the machine's speed cancels out of a ratio.
// `threadMs`, when given, gets the main thread's own times, bare [0] and scene [1].
template <class Show>
void TimeAlternating(engine::Runtime& rt, std::vector<double>& bareMs, std::vector<double>& sceneMs, Show show,
                     std::vector<double>* threadMs = nullptr) {
    for (int block = 0; block < 6; ++block)
        for (bool scene : {false, true}) {
            show(scene);
            rt.RunFrames(2);
            AddFrameTimes(rt, 10, scene ? sceneMs : bareMs, threadMs ? &threadMs[scene ? 1 : 0] : nullptr);
        }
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
