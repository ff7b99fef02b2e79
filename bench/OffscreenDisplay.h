#pragma once
// The display the offscreen benchmarks draw through.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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

}  // namespace bench
