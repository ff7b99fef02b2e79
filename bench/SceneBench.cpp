// Start-up, scene load and frame cost of the real scenes, headless.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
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

void BM_StartUpToSplash(benchmark::State& state) {
    for (auto _ : state) {
        HeadlessGame game;
        game.rt.LoadSceneNow(0);
        game.rt.Step(1.f / 60.f);
    }
}
BENCHMARK(BM_StartUpToSplash)->Unit(benchmark::kMillisecond);

void BM_LoadGameScene(benchmark::State& state) {
    HeadlessGame game;
    game.rt.LoadSceneNow(0);
    for (auto _ : state) {
        game.rt.LoadSceneNow(2);
        game.rt.Step(1.f / 60.f);
    }
}
BENCHMARK(BM_LoadGameScene)->Unit(benchmark::kMillisecond);

void BM_GameSceneFrame(benchmark::State& state) {
    HeadlessGame game;
    game.rt.LoadSceneNow(0);
    game.rt.LoadSceneNow(2);
    game.rt.RunFrames(10);
    for (auto _ : state) game.rt.Step(1.f / 60.f);
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
