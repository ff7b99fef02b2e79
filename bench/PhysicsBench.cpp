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
#include "bench/Stats.h"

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

// This thread's CPU time: on a shared machine the wall clock also counts the
// time other programs had the core.
// N loose boxes on a floor, kept awake, in heaps of 50 set apart: every box
// has the same neighbours at every N, so the work per box is the same and
// the step's cost per awake box should stay flat as N grows. A cycle starts
// from the stacked heaps (the boxes are thrown up, fly, land and settle), so
// every size is measured over the same phases however many cycles it runs.
class Pile {
public:
    static constexpr int kHeap = 50, kCycle = 25;
    explicit Pile(int n) {
        GameObject& floor = GameObject::Create("floor");
        floor.transform().localPosition = {0, -0.5f, 0};
        floor.AddComponent<BoxCollider>().size = {400, 1, 400};
        // A heap: four layers on a 4 x 4 footprint, about 2.2 m across;
        // heaps 2 m apart on a square grid.
        const int heaps = (n + kHeap - 1) / kHeap;
        const int perRow = std::max(1, int(std::ceil(std::sqrt(double(heaps)))));
        for (int i = 0; i < n; ++i) {
            const int heap = i / kHeap, k = i % kHeap;
            const float hx = 4.2f * float(heap % perRow), hz = 4.2f * float(heap / perRow);
            const int layer = k / 16, cell = k % 16;
            GameObject& go = GameObject::Create("box" + std::to_string(i));
            stacked_.push_back({hx + 0.55f * float(cell % 4) + 0.05f * rng_.Next(), 0.25f + 0.45f * float(layer),
                                hz + 0.55f * float(cell / 4) + 0.05f * rng_.Next()});
            go.transform().localPosition = stacked_.back();
            go.AddComponent<BoxCollider>().size = {0.4f, 0.4f, 0.4f};
            boxes_.push_back(&go.AddComponent<Rigidbody>());
        }
        physics_ = &PhysicsSystem::Ensure();
        // The first landings are not what a steady pile does.
        for (int c = 0; c < 4; ++c) Cycle();
    }
    // One cycle; the CPU seconds its steps took.
    double Cycle() {
        for (size_t i = 0; i < boxes_.size(); ++i) {
            Transform& t = boxes_[i]->transform();
            t.SetPosition(stacked_[i]);
            t.SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
            boxes_[i]->SetAngularVelocity(glm::vec3(0.f));
            boxes_[i]->SetVelocity({rng_.Next() - 0.5f, 1.5f * rng_.Next(), rng_.Next() - 0.5f});
        }
        double seconds = 0;
        lastAwake_ = 0;
        for (int i = 0; i < kCycle; ++i) {
            const double t0 = bench::ThreadSeconds();
            physics_->FixedStep(0.02f);
            seconds += bench::ThreadSeconds() - t0;
            for (Rigidbody* b : boxes_) lastAwake_ += b->IsSleeping() ? 0 : 1;
            const PhysicsCounts counts = physics_->counts();
            contacts_ += int64_t(counts.contactPoints);
            pairs_ += int64_t(counts.broadphasePairs);
            manifolds_ += int64_t(counts.manifolds);
        }
        awake_ += lastAwake_;
        steps_ += kCycle;
        return seconds;
    }
    // µs per awake box and step in the last cycle.
    double LastPerBody(double seconds) const { return seconds * 1e6 / double(std::max<int64_t>(lastAwake_, 1)); }
    double awakePerStep() const { return double(awake_) / double(std::max<int64_t>(steps_, 1)); }
    double contactsPerBox() const { return double(contacts_) / double(std::max<int64_t>(awake_, 1)); }
    double pairsPerBox() const { return double(pairs_) / double(std::max<int64_t>(awake_, 1)); }
    double manifoldsPerBox() const { return double(manifolds_) / double(std::max<int64_t>(awake_, 1)); }

private:
    Runtime rt_;  // first: the scene lives in it
    Lcg rng_;
    std::vector<Rigidbody*> boxes_;
    std::vector<glm::vec3> stacked_;
    PhysicsSystem* physics_ = nullptr;
    int64_t awake_ = 0, contacts_ = 0, pairs_ = 0, manifolds_ = 0, steps_ = 0, lastAwake_ = 0;
};

void BM_PileFrame(benchmark::State& state) {
    Pile pile(int(state.range(0)));
    std::vector<double> perBody;
    for (auto _ : state) {
        const double seconds = pile.Cycle();
        perBody.push_back(pile.LastPerBody(seconds));
        state.SetIterationTime(seconds);
    }
    state.counters["awake"] = pile.awakePerStep();
    // The same at every N when the work per box is.
    state.counters["contacts/box"] = pile.contactsPerBox();
    state.counters["pairs/box"] = pile.pairsPerBox();
    state.counters["manifolds/box"] = pile.manifoldsPerBox();
    // The median cycle: a cycle another program's burst slowed does not move it.
    state.counters["us/awake body"] = bench::Median(perBody);
}
BENCHMARK(BM_PileFrame)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMicrosecond);

// The growth figure: 50 and 800 boxes measured in turn, five times over, each
// 800 right after its 50 (a paired run: what else the machine does then hits
// both alike); the median of the five ratios.
void BM_PileGrowth(benchmark::State& state) {
    std::vector<double> ratios, small, large;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            auto measure = [](int n, int cycles) {
                Pile pile(n);
                std::vector<double> perBody;
                for (int c = 0; c < cycles; ++c) perBody.push_back(pile.LastPerBody(pile.Cycle()));
                return bench::Median(perBody);
            };
            const double a = measure(50, 40), b = measure(800, 5);
            small.push_back(a);
            large.push_back(b);
            ratios.push_back(b / a);
        }
    }
    state.counters["us/body 50"] = bench::Median(small);
    state.counters["us/body 800"] = bench::Median(large);
    state.counters["ratio 800/50"] = bench::Median(ratios);
}
BENCHMARK(BM_PileGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
