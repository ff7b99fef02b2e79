/*
 * Runs particle systems and trails on simulated time and counts what is alive afterwards. The
 * particle tests take a silent system, add the bursts or rate under test, call Play and then
 * advance the Runtime, which has to exist before the objects do. Lifetimes are picked against the
 * run length, so a count shows either what was emitted or what has died.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

// Turns off both automatic sources, so nothing is emitted until a test sets bursts or a rate and
// calls Play.
ParticleSystem& MakeSystem() {
    auto& ps = GameObject::Create("particleEffcet").AddComponent<ParticleSystem>();
    ps.main.playOnAwake = false;
    ps.emission.rateOverTime = 0.f;
    return ps;
}

TEST(ParticleSystemTest, BurstsEmitTheirCountsAtTheirTimes) {
    struct Case {
        const char* name;
        std::vector<ParticleSystem::Burst> bursts;
        int maxParticles;
        float after;
        int expected;
    };
    // A burst reads as time, count, cycles, interval: {0, 5, 3, 0.25} fires at 0, 0.25 and 0.5 s,
    // giving 15 by 0.6 s.
    const Case cases[] = {
        {"one at start", {{0.f, 30}}, 1000, 0.05f, 30},
        {"capped", {{0.f, 30}}, 20, 0.05f, 20},
        {"not yet", {{0.5f, 10}}, 1000, 0.4f, 0},
        {"later", {{0.5f, 10}}, 1000, 0.6f, 10},
        {"three cycles", {{0.f, 5, 3, 0.25f}}, 1000, 0.6f, 15},
        {"two bursts", {{0.f, 4}, {0.1f, 6}}, 1000, 0.2f, 10},
    };
    for (const auto& c : cases) {
        Runtime rt;
        Random::InitState(7);
        auto& ps = MakeSystem();
        // Longer than the longest run, so no particle dies before it is counted.
        ps.main.startLifetime = 10.f;
        ps.main.maxParticles = c.maxParticles;
        ps.emission.bursts = c.bursts;
        ps.Play();
        rt.RunFor(c.after);
        EXPECT_EQ(ps.particleCount(), c.expected) << c.name;
    }
}

TEST(ParticleSystemTest, RateEmitsOverTimeAndLoopsRestartBursts) {
    Runtime rt;
    auto& ps = MakeSystem();
    ps.main.duration = 1.f;
    ps.main.startLifetime = 100.f;
    ps.emission.rateOverTime = 20.f;
    ps.emission.bursts = {{0.f, 3}};
    ps.Play();
    rt.RunFor(2.5f);
    // 20/s for 2.5 s plus the time-0 burst of each of the three cycles started.
    EXPECT_NEAR(ps.particleCount(), 50 + 9, 1);
}

TEST(ParticleSystemTest, NonLoopingSystemStopsPlayingWhenItsParticlesDie) {
    Runtime rt;
    auto& ps = MakeSystem();
    ps.main.loop = false;
    ps.main.duration = 0.5f;
    ps.main.startLifetime = 0.3f;
    ps.emission.bursts = {{0.f, 12}};
    ps.Play();
    rt.RunFor(0.2f);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 12);
    // At 0.7 s both the 0.3 s lives and the 0.5 s duration have run out.
    rt.RunFor(0.5f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST(ParticleSystemTest, StopLetsParticlesLiveOutAndHidingClearsThem) {
    Runtime rt;
    auto& ps = MakeSystem();
    ps.main.startLifetime = 5.f;
    ps.main.gravityModifier = 1.f;
    // With no launch speed gravity alone moves the particles, so a lower y after Stop shows they
    // are still simulated.
    ps.main.startSpeed = 0.f;
    ps.emission.bursts = {{0.f, 8}};
    ps.Play();
    rt.RunFor(0.5f);
    ps.Stop();
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_EQ(ps.particleCount(), 8);
    const float y = ps.WorldPosition(ps.particles()[0]).y;
    rt.RunFor(0.5f);
    EXPECT_LT(ps.WorldPosition(ps.particles()[0]).y, y - 0.5f) << "gravity pulls them down";
    // Unlike Stop, which left all eight alive, deactivating drops them at once, with no step
    // needed.
    ps.gameObject().SetActive(false);
    EXPECT_EQ(ps.particleCount(), 0);
    // Set before reactivation because it takes effect there: isPlaying is checked without a step
    // in between.
    ps.main.playOnAwake = true;
    ps.gameObject().SetActive(true);
    EXPECT_TRUE(ps.isPlaying()) << "shown again with playOnAwake: it starts over";
}

TEST(TrailRendererTest, RecordsMovementAndDropsPointsOlderThanItsTime) {
    Runtime rt;
    auto& go = GameObject::Create("Bullet");
    auto& trail = go.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.1f;
    rt.Step(1.f / 60);
    EXPECT_EQ(trail.positionCount(), 1);
    rt.Step(1.f / 60);  // not moved: no new point
    EXPECT_EQ(trail.positionCount(), 1);
    for (int i = 1; i <= 30; ++i) {  // 0.5 s at 1 m per frame
        go.transform().localPosition = glm::vec3(float(i), 0.f, 0.f);
        rt.Step(1.f / 60);
    }
    // Points older than 0.5 s are gone; the newest is where the object is.
    EXPECT_LE(trail.positionCount(), 31);
    // The range allows a point either way for rounding in the summed frame times.
    EXPECT_GE(trail.positionCount(), 29);
    EXPECT_FLOAT_EQ(trail.GetPosition(trail.positionCount() - 1).x, 30.f);
    EXPECT_GT(trail.GetPosition(0).x, 0.f);
    trail.emitting = false;
    // With emitting off no points are added, and 0.6 s outlasts the 0.5 s each one is kept.
    rt.RunFor(0.6f);
    EXPECT_EQ(trail.positionCount(), 0);
    trail.emitting = true;
    rt.Step(1.f / 60);
    trail.Clear();
    EXPECT_EQ(trail.positionCount(), 0);
}

}  // namespace
