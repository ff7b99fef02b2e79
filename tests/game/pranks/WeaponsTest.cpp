/*
 * Checks the bat, the gun, two kinds of bullet and the thrown banana against walkers and plain
 * colliders. Tests place or launch an object, step frames so that physics reports the contacts,
 * then read counters, animator flags, log lines and saved preferences. The bat and gun tests press
 * a button shared through the fixture, while the banana tests extend the same fixture with a fully
 * wired target, hit bar and glasses.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/interaction/PersistentEnableState.h"
#include "game/interaction/PickableObject.h"
#include "game/pranks/BananaHitCount.h"
#include "game/pranks/Bullet.h"
#include "game/pranks/FPSAttack.h"
#include "game/pranks/GunShooter.h"
#include "game/pranks/ObjectiveDisplay.h"
#include "game/pranks/PlayHitEffects.h"
#include "game/pranks/SimpleBullet.h"
#include "game/pranks/TaskController.h"
#include "game/state/PreferenceManager.h"
#include "tests/game/pranks/PrankFixture.h"

using namespace pranktest;
using engine::GameObject;

namespace {

// Adds walkers that physics can hit and a bat that starts at z = 3, out of reach of a walker at
// the origin. Tests then move the bat by writing its position.
class WeaponsTest : public PrankFixture {
protected:
    // A walker standing on the origin with a kinematic capsule, as the sandbox builds them.
    Walker SolidWalker(const std::string& name, glm::vec3 at) {
        Walker w = MakeWalker(name);
        w.go->transform().localPosition = at;
        w.go->AddComponent<engine::Rigidbody>().isKinematic = true;
        auto& c = w.go->AddComponent<engine::CapsuleCollider>();
        c.radius = 0.3f;
        c.height = 1.8f;
        // Half of the 1.8 height, so the capsule spans y 0 to 1.8 above the walker's position and
        // objects at y = 1 meet it.
        c.center = {0.f, 0.9f, 0.f};
        return w;
    }
    // Builds a resting bat whose trigger box reaches from z = 2.6 to 3.4, well clear of a capsule
    // of radius 0.3 at the origin. The controller passed in decides whether a "Swing" clip can be
    // found, and with it how long an attack lasts. A frame should run before the button is
    // clicked, so that the new component gets its start.
    game::FPSAttack& Bat(std::shared_ptr<engine::AnimatorController> controller) {
        auto& bat = GameObject::Create("bat");
        bat.transform().localPosition = {0.f, 1.f, 3.f};
        bat.AddComponent<engine::Rigidbody>().isKinematic = true;
        auto& box = bat.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {0.1f, 0.1f, 0.8f};
        auto& animator = bat.AddComponent<engine::Animator>();
        animator.SetRuntimeAnimatorController(controller);
        auto& attack = bat.AddComponent<game::FPSAttack>();
        attack.hitAnimationName = "Swing";
        attack.attackBtn = &batButton;
        return attack;
    }
    // A length of 0 leaves the "Swing" state and its clip out altogether, which makes the attack
    // fall back on its own default length.
    static std::shared_ptr<engine::AnimatorController> BatSet(float swingLength) {
        auto c = engine::AnimatorController::Create("Bat");
        c->AddState("Rest");
        if (swingLength > 0.f) c->AddState("Swing", engine::AnimationClip::Create("Swing", swingLength));
        return c;
    }
};

TEST_F(WeaponsTest, SwingWindowIsClipLengthPlusOneAndAHalfAndTheLatestPressWins) {
    struct Case {
        float clip;  // 0: the controller has no such clip
        float window;
    };
    // Without a clip the window is 2 s, which is 1.5 s on top of a default of 0.5 s; with the 0.8
    // s clip it is 0.8 + 1.5 = 2.3 s. The checks sit 0.05 s on either side of the end.
    for (const Case c : {Case{0.f, 2.f}, Case{0.8f, 2.3f}}) {
        auto& attack = Bat(BatSet(c.clip));
        Frames(1);
        batButton.Click();
        EXPECT_TRUE(attack.isAttacking());
        RunFor(c.window - 0.05f);
        EXPECT_TRUE(attack.isAttacking()) << c.clip;
        RunFor(0.1f);
        EXPECT_FALSE(attack.isAttacking()) << c.clip;
        // The old bat has to go before the next one is built, since both are given the same
        // button.
        engine::Destroy(attack.gameObject());
        Frames(1);
    }
    EXPECT_TRUE(logs.Has("🔵 Attack animation finished — collisions will now be ignored."));
    // A second press 1 s after the first keeps the bat live until its own end.
    auto& attack = Bat(BatSet(0.f));
    Frames(1);
    attack.PlayHitAnimation();
    RunFor(1.f);
    attack.PlayHitAnimation();
    RunFor(1.5f);  // past the first swing's end
    EXPECT_TRUE(attack.isAttacking());
    // 1 + 1.5 + 0.6 = 3.1 s after the first press, just past the second window, which ends at 1 +
    // 2 = 3 s.
    RunFor(0.6f);
    EXPECT_FALSE(attack.isAttacking());
}

TEST_F(WeaponsTest, SwungBatHitsAKinematicWalkerOnlyWhileAttacking) {
    Walker w = SolidWalker("walker", {0.f, 0.f, 0.f});
    auto& attack = Bat(BatSet(0.f));
    Frames(2);
    // Through the walker without a swing: nothing.
    attack.transform().localPosition = {0.f, 1.f, 0.f};
    // Moving the transform reports nothing by itself; the frames give physics time to see the
    // overlap, and after the move back, to see it end.
    Frames(3);
    attack.transform().localPosition = {0.f, 1.f, 3.f};
    Frames(3);
    EXPECT_EQ(w.handler->attackCount, 0);
    attack.PlayHitAnimation();
    // Both passes fall into one attack window. Leaving the capsule and entering it again counts as
    // a new hit, so a single swing can score twice.
    for (int swing = 0; swing < 2; ++swing) {
        attack.transform().localPosition = {0.f, 1.f, 0.f};
        Frames(3);
        attack.transform().localPosition = {0.f, 1.f, 3.f};
        Frames(3);
    }
    EXPECT_EQ(w.handler->attackCount, 2);
    EXPECT_EQ(logs.Count("⚾ Bat hit a character!"), 2u);
}

TEST_F(WeaponsTest, TwoShotsWithinTheFireRateMakeOneProjectile) {
    auto& gun = GameObject::Create("gun").AddComponent<game::GunShooter>();
    auto& muzzle = GameObject::Create("firePoint");
    muzzle.transform().localPosition = {0.f, 1.f, 0.f};
    gun.firePoint = &muzzle.transform();
    gun.fireButton = &batButton;
    int made = 0;
    // The template's factory runs once per projectile, so the counter gives the number of shots
    // fired without searching the scene.
    gun.bulletPrefab = engine::Template("shot", [&](engine::Transform* p) -> GameObject& {
        ++made;
        auto& go = GameObject::Create("shot", p);
        auto& body = go.AddComponent<engine::Rigidbody>();
        // Without gravity the speed read at the end is still the launch speed.
        body.useGravity = false;
        go.AddComponent<engine::SphereCollider>().radius = 0.05f;
        return go;
    });
    Frames(1);
    batButton.Click();
    RunFor(0.1f);
    batButton.Click();
    EXPECT_EQ(made, 1);
    // 0.1 + 0.15 = 0.25 s after the accepted shot the gun is ready again, while 0.1 s was too
    // soon. Fire is called directly, so the limit holds for the button and lets a later direct
    // call through.
    RunFor(0.15f);
    gun.Fire();
    EXPECT_EQ(made, 2);
    auto* shot = GameObject::Find("shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_NEAR(glm::length(shot->GetComponent<engine::Rigidbody>()->velocity()), 50.f, 0.5f);
}

TEST_F(WeaponsTest, SimpleBulletKillsEveryWalkerOnItsLineAndWarnsForOthers) {
    Walker a = SolidWalker("a", {0.f, 0.f, -5.f});
    Walker b = SolidWalker("b", {0.f, 0.f, -10.f});
    auto& post = GameObject::Create("post");
    post.tag = "HitCharacter";  // tagged, but nobody to react
    post.transform().localPosition = {0.f, 1.f, -15.f};
    post.AddComponent<engine::BoxCollider>();
    auto& shot = GameObject::Create("simpleShot");
    shot.transform().localPosition = {0.f, 1.f, 0.f};
    shot.AddComponent<game::SimpleBullet>();
    // Long enough for the shot to pass both walkers and reach the post at z = -15, so the warning
    // also proves that hitting a walker does not stop it.
    RunFor(0.3f);
    EXPECT_TRUE(a.animator->GetBool("IsDead"));
    EXPECT_TRUE(b.animator->GetBool("IsDead"));
    EXPECT_EQ(logs.Count("🎵 Audio and particle effect played for hit!"), 2u);
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "⚠️ CollisionHandler not found on hit object!"));
    // Gone 2 s after its first hit at the latest.
    RunFor(1.8f);
    EXPECT_EQ(GameObject::Find("simpleShot"), nullptr);
}

TEST_F(WeaponsTest, PhysicsBulletLogsItsFirstContactOnceAndEnds) {
    auto& wall = GameObject::Create("wall");
    wall.tag = "Enemy";
    wall.transform().localPosition = {0.f, 1.f, -3.f};
    // The near face lies at z = -2.75, so a bullet of radius 0.1 flying at 20 units/s touches it
    // after 2.65 units, about 0.13 s, well within the 0.5 s run.
    wall.AddComponent<engine::BoxCollider>().size = {4.f, 4.f, 0.5f};
    auto& shot = GameObject::Create("bullet");
    shot.transform().localPosition = {0.f, 1.f, 0.f};
    auto& body = shot.AddComponent<engine::Rigidbody>();
    body.useGravity = false;
    shot.AddComponent<engine::SphereCollider>().radius = 0.1f;
    shot.AddComponent<game::Bullet>();
    body.SetVelocity({0.f, 0.f, -20.f});
    RunFor(0.5f);
    EXPECT_EQ(logs.Count("Enemy hit: wall"), 2u);  // once, and once more for the "Enemy" tag
    EXPECT_EQ(GameObject::Find("bullet"), nullptr);
}

// Scene for the banana tests. The objects are created by member initialisers, so the base fixture
// must have the engine running before SetUp is called. SetUp then only fills in public fields, and
// no frame has passed by then, so the components start fully wired.
class BananaTest : public WeaponsTest {
protected:
    void SetUp() override {
        target.tag = "HitCharacter";
        target.transform().localPosition = {0.f, 0.f, -2.f};
        target.AddComponent<engine::BoxCollider>().center = {0.f, 0.9f, 0.f};
        auto& animator = target.AddComponent<engine::Animator>();
        animator.SetRuntimeAnimatorController(HitSet());
        effects.hitChAnimator = &animator;
        auto& state = glasses.AddComponent<game::PersistentEnableState>();
        state.preferenceKey = "Sandbox_Glasses";
        state.keyValue = 1;
        banana.hitBar = &hitBar;
        banana.hitText = &hitBar.AddComponent<engine::Text>();
        banana.glassses = &glasses;
        banana.arrowCh = &arrow;
    }
    // Throws the banana at the target; it falls back to the floor out of the way.
    void Throw(bool held) {
        pickable.isPicked = held;
        auto& body = *bananaGo.GetComponent<engine::Rigidbody>();
        // Position and velocity are set anew for each throw, so every flight is alike: the
        // target's centre is 2 units away, at most 0.25 s at speed 8.
        bananaGo.transform().localPosition = {0.f, 1.f, 0.f};
        body.SetVelocity({0.f, 0.f, -8.f});
        RunFor(0.5f);
        // Called after held and free throws alike, so the held case also shows that this call adds
        // nothing to the count.
        banana.HitValueSet();
    }
    // These references are bound in declaration order, and effects, pickable and banana add
    // components to objects declared above them. Reordering the members would use a reference
    // before it is bound.
    GameObject& target = GameObject::Create("bananaTarget");
    game::PlayHitEffects& effects = target.AddComponent<game::PlayHitEffects>();
    GameObject& glasses = GameObject::Create("glassses");
    GameObject& hitBar = GameObject::Create("hitBar");
    GameObject& arrow = GameObject::Create("arrowCh");
    // Built by a lambda called on the spot, so the body and collider exist before the two banana
    // components below are added.
    GameObject& bananaGo = [] () -> GameObject& {
        auto& go = GameObject::Create("banana");
        go.AddComponent<engine::Rigidbody>().useGravity = false;
        go.AddComponent<engine::SphereCollider>().radius = 0.1f;
        return go;
    }();
    game::PickableObject& pickable = bananaGo.AddComponent<game::PickableObject>();
    game::BananaHitCount& banana = bananaGo.AddComponent<game::BananaHitCount>();
};

TEST_F(BananaTest, HeldBananaCountsNothingAndTheThirdHitCompletesOnce) {
    auto& steps = GameObject::Create("tasks").AddComponent<game::TaskController>();
    auto& row = GameObject::Create("objectiveDisplay").AddComponent<game::ObjectiveDisplay>();
    // Eight entries make index 7 valid, the one unlocked on completion.
    row.lockedKeyBtns.resize(8);
    Frames(1);
    Throw(true);
    EXPECT_EQ(engine::Prefs::GetInt("HitBananaCount"), 0);
    EXPECT_TRUE(glasses.activeSelf());
    Throw(false);
    EXPECT_EQ(engine::Prefs::GetInt("HitBananaCount"), 1);
    EXPECT_EQ(banana.hitText->text, "1");
    EXPECT_FALSE(glasses.activeSelf());
    EXPECT_TRUE(effects.hitChAnimator->GetBool("IsHit1"));
    Throw(false);
    // Two hits leave the bar showing; only the third hides it and the arrow, disables the counter
    // and kills the target.
    EXPECT_TRUE(hitBar.activeSelf());
    Throw(false);
    EXPECT_EQ(engine::Prefs::GetInt("HitBananaCount"), 3);
    EXPECT_FALSE(hitBar.activeSelf());
    EXPECT_FALSE(arrow.activeSelf());
    EXPECT_FALSE(banana.enabled());
    EXPECT_TRUE(effects.hitChAnimator->GetBool("IsDead"));
    // The task row moved on once and task 7 is claimable.
    EXPECT_EQ(steps.currentTaskIndex(), 1);
    EXPECT_TRUE(game::PreferenceManager::GetUnlockState(7));
}

TEST_F(BananaTest, ACountAlreadyPastThreeCountsOnWithoutCompletingAgain) {
    // Stored before the first frame, as if left by an earlier session. The next hit makes 4, and
    // completion must fire on reaching 3, not on every count from 3 upwards.
    engine::Prefs::SetInt("HitBananaCount", 3);
    Frames(1);
    Throw(false);
    EXPECT_EQ(engine::Prefs::GetInt("HitBananaCount"), 4);
    EXPECT_TRUE(banana.enabled());
    EXPECT_TRUE(hitBar.activeSelf());
    EXPECT_FALSE(effects.hitChAnimator->GetBool("IsDead"));
}

}  // namespace
