// Physics costs on a cabin-sized scene: 500 box colliders on a grid.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"

using namespace engine;

namespace {

// Deterministic pseudo-random numbers so every run measures the same scene.
struct Lcg {
    uint32_t s = 12345;
    float Next() {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1u << 24);
    }
};

// 500 colliders: a floor, seats and bins in rows, and `dynamic` loose bags
// above them (the bags are part of the 500).
std::vector<Rigidbody*> BuildCabin(int dynamic) {
    Lcg rng;
    GameObject& floor = GameObject::Create("floor");
    floor.transform().localPosition = {0, -0.5f, 0};
    floor.AddComponent<BoxCollider>().size = {8, 1, 60};
    std::vector<Rigidbody*> bags;
    for (int i = 1; i < 500; ++i) {
        GameObject& go = GameObject::Create("c" + std::to_string(i));
        const float x = -3.5f + 7.f * rng.Next();
        const float z = -29.f + 58.f * rng.Next();
        auto& box = go.AddComponent<BoxCollider>();
        box.size = {0.3f + 0.5f * rng.Next(), 0.3f + 0.8f * rng.Next(), 0.3f + 0.5f * rng.Next()};
        if (i <= dynamic) {
            go.transform().localPosition = {x, 2.f + 3.f * rng.Next(), z};
            bags.push_back(&go.AddComponent<Rigidbody>());
        } else {
            go.transform().localPosition = {x, box.size.y * 0.5f + (i % 3 == 0 ? 1.8f : 0.f), z};
        }
    }
    return bags;
}

void BM_Raycast100(benchmark::State& state) {
    const bool autoSync = state.range(0) != 0;
    Runtime rt;
    BuildCabin(0);
    Physics::SyncTransforms();
    Physics::autoSyncTransforms = autoSync;
    Lcg rng;
    std::vector<std::pair<glm::vec3, glm::vec3>> rays;
    for (int i = 0; i < 100; ++i) {
        const glm::vec3 o(-3.f + 6.f * rng.Next(), 1.6f, -28.f + 56.f * rng.Next());
        const glm::vec3 d(rng.Next() - 0.5f, -0.3f * rng.Next(), rng.Next() - 0.5f);
        rays.emplace_back(o, d);
    }
    int hits = 0;
    for (auto _ : state) {
        for (const auto& [o, d] : rays) hits += Physics::Raycast(o, d, 10.f) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    Physics::autoSyncTransforms = true;
    state.SetItemsProcessed(int64_t(state.iterations()) * 100);
    state.counters["hit%"] = benchmark::Counter(100.0 * hits / (double(state.iterations()) * 100.0));
}
// 1: every query first syncs the world with the transforms (the default); 0: queries only.
BENCHMARK(BM_Raycast100)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_FixedStep50Bodies(benchmark::State& state) {
    Runtime rt;
    auto bags = BuildCabin(50);
    PhysicsSystem& physics = PhysicsSystem::Ensure();
    Lcg rng;
    int step = 0;
    for (auto _ : state) {
        // Keep the bags moving: resting bodies fall asleep and would cost nothing.
        if (step++ % 50 == 0)
            for (Rigidbody* b : bags)
                b->SetVelocity({rng.Next() - 0.5f, 3.f * rng.Next(), rng.Next() - 0.5f});
        physics.FixedStep(0.02f);
    }
}
BENCHMARK(BM_FixedStep50Bodies)->Unit(benchmark::kMicrosecond);

// A pile of N loose boxes on a floor, kept awake. The figure is the step's
// cost per awake body, which should stay flat as the pile grows.
void BM_PileFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    Runtime rt;
    GameObject& floor = GameObject::Create("floor");
    floor.transform().localPosition = {0, -0.5f, 0};
    floor.AddComponent<BoxCollider>().size = {200, 1, 200};
    // Four layers on a square footprint that grows with the count, so every
    // box has about as many neighbours whatever N is.
    const int side = std::max(1, int(std::ceil(std::sqrt(n / 4.0))));
    Lcg rng;
    std::vector<Rigidbody*> boxes;
    for (int i = 0; i < n; ++i) {
        GameObject& go = GameObject::Create("box" + std::to_string(i));
        const int layer = i / (side * side), cell = i % (side * side);
        go.transform().localPosition = {0.55f * float(cell % side) + 0.05f * rng.Next(), 0.25f + 0.45f * float(layer),
                                        0.55f * float(cell / side) + 0.05f * rng.Next()};
        go.AddComponent<BoxCollider>().size = {0.4f, 0.4f, 0.4f};
        boxes.push_back(&go.AddComponent<Rigidbody>());
    }
    PhysicsSystem& physics = PhysicsSystem::Ensure();
    for (int i = 0; i < 25; ++i) physics.FixedStep(0.02f);
    int step = 0;
    int64_t awake = 0;
    for (auto _ : state) {
        if (step++ % 25 == 0) {
            state.PauseTiming();
            for (Rigidbody* b : boxes) b->SetVelocity({rng.Next() - 0.5f, 1.5f * rng.Next(), rng.Next() - 0.5f});
            state.ResumeTiming();
        }
        physics.FixedStep(0.02f);
        state.PauseTiming();
        for (Rigidbody* b : boxes) awake += b->IsSleeping() ? 0 : 1;
        state.ResumeTiming();
    }
    const double perStep = double(awake) / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["awake"] = perStep;
    // Seconds per step / awake bodies, shown in microseconds.
    state.counters["us/awake body"] =
        benchmark::Counter(double(state.iterations()) * std::max(perStep, 1.0) / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PileFrame)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace
