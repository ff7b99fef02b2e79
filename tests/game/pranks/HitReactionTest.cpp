/*
 * Drives the bat-hit and death paths of a walker, the hand-over from one spawned character to the
 * next, the clean-up of a banana target and the short freeze on a hit. Each test calls the handler
 * or the effects component directly, advances engine time with Frames or RunFor, and then reads
 * animator bools, log lines, stored prefs and active flags. Spawner tests need a frame after
 * MakeSpawner before a walker is on stage.
 */
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "game/pranks/HitStop.h"
#include "game/pranks/PlayHitEffects.h"
#include "tests/game/pranks/PrankFixture.h"

using namespace pranktest;

namespace {

class HitReactionTest : public PrankFixture {};

TEST_F(HitReactionTest, FourBatHitsEscalateToTheFallThenNothing) {
    Walker w = MakeWalker("walker");
    // One row per hit: the animator bool that this hit must raise, and whether the bat button must
    // refuse presses right after it.
    struct Step {
        const char* raised;
        bool locked;
    };
    const Step steps[] = {{"IsHit1", true}, {"IsHit2", true}, {"IsHit3", true}, {"IsFallDead", true}};
    for (const Step& s : steps) {
        w.handler->CheckAttackCount();
        EXPECT_TRUE(w.animator->GetBool(s.raised)) << s.raised;
        EXPECT_EQ(batButton.interactable, !s.locked) << s.raised;
        Frames(6);
    }
    EXPECT_TRUE(logs.Has("last Attack"));
    EXPECT_TRUE(logs.Has("💀 PlayDead called"));
    // No spawner: the dead stays where it fell.
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "⚠️ randomCharacterSpawner reference is missing on walker"));
    // The hit bools are dropped and the button is released by timed resets, so time has to pass
    // before these checks; 1.6 s covers all three.
    RunFor(1.6f);
    EXPECT_TRUE(logs.Has("Hit1 eneded"));
    EXPECT_TRUE(logs.Has("Hit2 eneded"));
    EXPECT_TRUE(logs.Has("Hit 3 eneded"));
    EXPECT_FALSE(w.animator->GetBool("IsHit3"));
    EXPECT_TRUE(batButton.interactable);
    // A fifth hit, and any later, does nothing at all.
    logs.Clear();
    w.handler->CheckAttackCount();
    w.handler->CheckAttackCount();
    // Four hits and two more make 6: the counter keeps growing after the fall, while the bools and
    // the log stay untouched.
    EXPECT_EQ(w.handler->attackCount, 6);
    EXPECT_FALSE(w.animator->GetBool("IsHit1"));
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(HitReactionTest, WithoutAnimatorHitsCountButNothingReactsOrLocks) {
    Walker w = MakeWalker("plain", false);
    // Four calls reach the last-attack branch, so the count does not depend on the animator; the
    // lock on the button does.
    for (int i = 0; i < 4; ++i) w.handler->CheckAttackCount();
    EXPECT_TRUE(batButton.interactable);
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "⚠️ Animator reference is missing on plain"));
    EXPECT_TRUE(logs.Has("last Attack"));
}

TEST_F(HitReactionTest, BulletDeathsHandOverOnceAfterTenSeconds) {
    auto& spawner = MakeSpawner(3);
    Frames(1);
    ASSERT_TRUE(walkers[0].go->activeSelf());
    // Deaths fall at 0, 1 and 2 s. The 7.1 s that follow reach 10.1 s, so the wait is measured
    // from the first death and the repeats do not restart it.
    for (int i = 0; i < 3; ++i) {
        walkers[0].handler->PlayDead();
        RunFor(1.f);
    }
    RunFor(7.1f);
    EXPECT_EQ(logs.Count("🧍 Next character activated (Index: 1)"), 1u);
    EXPECT_FALSE(walkers[0].go->activeSelf());
    EXPECT_TRUE(walkers[1].go->activeSelf());
    EXPECT_EQ(engine::Prefs::GetInt("LastCharacterIndex"), 1);
    // Runs on to 13.1 s, past the 11 and 12 s marks at which the second and third deaths would
    // hand over if they had timers of their own.
    RunFor(3.f);
    EXPECT_EQ(logs.Count("🧍 Next character activated (Index: 1)"), 1u);
    EXPECT_EQ(spawner.currentIndex(), 1);
}

TEST_F(HitReactionTest, StoredIndexAtTheEndWrapsToTheFirstWithoutStoringIt) {
    // Index 2 is the last of three entries, so the next step has to wrap. It must be stored before
    // the spawner's first frame, which picks the walker to show.
    engine::Prefs::SetInt("LastCharacterIndex", 2);
    MakeSpawner(3);
    Frames(1);
    ASSERT_TRUE(walkers[2].go->activeSelf());
    walkers[2].handler->PlayFallDead();
    RunFor(10.1f);
    EXPECT_TRUE(logs.Has("🔁 Last character reached. Resetting to index 0..."));
    EXPECT_TRUE(walkers[0].go->activeSelf());
    EXPECT_FALSE(walkers[2].go->activeSelf());
    Relaunch();  // the reset was flushed to disk
    // The default of -1 tells a stored 0 from a key that is absent.
    EXPECT_EQ(engine::Prefs::GetInt("LastCharacterIndex", -1), 0);
}

TEST_F(HitReactionTest, TheOnlyCharacterComesBackInsteadOfHidingItself) {
    MakeSpawner(1);
    Frames(1);
    // With one entry the wrap leads back to the walker that just died, so it must end up active
    // even though it is also the one being retired.
    walkers[0].handler->PlayDead();
    RunFor(10.1f);
    EXPECT_TRUE(logs.Has("🔁 Last character reached. Resetting to index 0..."));
    EXPECT_TRUE(walkers[0].go->activeSelf());
}

TEST_F(HitReactionTest, BananaTargetCleanUpRetiresIt) {
    auto& target = engine::GameObject::Create("target");
    target.tag = "HitCharacter";
    auto& animator = target.AddComponent<engine::Animator>();
    animator.SetRuntimeAnimatorController(HitSet());
    auto& effects = target.AddComponent<game::PlayHitEffects>();
    effects.hitChAnimator = &animator;
    effects.PlayIdleHit1();
    EXPECT_TRUE(animator.GetBool("IsHit1"));
    RunFor(1.6f);
    EXPECT_FALSE(animator.GetBool("IsHit1"));
    // Deactivate works in two stages: by 2.1 s the tag is gone but the object still shows, and by
    // 5.1 s it is hidden.
    effects.CallMethod("Deactivate");
    RunFor(2.1f);
    EXPECT_EQ(target.tag, "Untagged");
    EXPECT_TRUE(target.activeSelf());
    RunFor(3.f);
    EXPECT_FALSE(target.activeSelf());
}

// A hit holds the frame for a beat of real time, then time runs again; a
// second hit during the hold adds nothing, and a pause is never undone.
TEST_F(HitReactionTest, AHitHoldsTheFrameForABeatAndNeverUndoesAPause) {
    auto& stop = engine::GameObject::Create("hitStop").AddComponent<game::HitStop>();
    Walker w = MakeWalker("walker");
    Frames(1);
    w.handler->CheckAttackCount();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), stop.heldScale);
    const float before = engine::Time::time();
    Frames(3);
    EXPECT_LT(engine::Time::time() - before, 0.01f) << "the frame holds";
    // This second hit lands three frames into the hold. If it restarted the hold, the scale would
    // not be back at 1 four frames later.
    w.handler->PlayHitParticle();
    Frames(4);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f) << "the first hit's beat ends on time";
    EXPECT_FALSE(stop.holding());

    w.handler->PlayHitParticle();
    engine::Time::SetTimeScale(0.f);  // the pause panel opens during the hold
    // Twelve frames outlast the hold, which ended within seven above, so its end must leave the
    // pause's scale of 0 alone.
    Frames(12);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    w.handler->PlayHitParticle();
    EXPECT_FALSE(stop.holding()) << "nothing to hold while paused";
    engine::Time::SetTimeScale(1.f);
}

}  // namespace
