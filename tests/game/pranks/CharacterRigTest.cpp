#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/characters/CharacterClips.h"
#include "scenes/characters/CharacterFace.h"
#include "scenes/characters/CharacterRig.h"
#include "scenes/characters/StrideMatcher.h"
#include "support/GameFixture.h"

using namespace scenes::characters;

namespace {

class CharacterRigTest : public testsupport::GameFixture {};

// Every state of every set plays on the rig it is meant for without naming a
// bone the rig lacks (a typo in a clip path would leave a limb frozen).
TEST_F(CharacterRigTest, EverySetPlaysOnItsRigWithoutMissingBones) {
    struct Case {
        bool monkey;
        std::shared_ptr<engine::AnimatorController> set;
    };
    std::vector<Case> cases{{false, PassengerSet()},  {false, SeatedSet(false)}, {false, SeatedSet(true)},
                            {false, WalkerSet(false)}, {false, WalkerSet(true)}};
    for (auto& s : MonkeySets()) cases.push_back({true, s});
    int i = 0;
    for (auto& c : cases) {
        RigOptions options;
        options.controller = c.set;
        const std::string name = "c" + std::to_string(i++);
        Rig rig = c.monkey ? BuildMonkey(name, nullptr, {}, 0.f, 1, options)
                           : BuildHumanoid(name, nullptr, {}, 0.f, VariedLook(i), options);
        for (auto& state : c.set->states()) {
            rig.animator->Play(state.name);
            rig.animator->Advance(state.length() * 0.5f);
        }
    }
    for (auto& line : logs.lines) EXPECT_NE(line.level, engine::LogLevel::Warning) << line.text;
}

TEST_F(CharacterRigTest, FallDeadLaysTheWalkerFlatWithCrossedEyes) {
    RigOptions options;
    options.controller = WalkerSet(false);
    Rig rig = BuildHumanoid("walker", nullptr, {}, 0.f, VariedLook(3), options);
    Frames(2);
    auto* body = rig.root->transform().Find("body");
    auto* head = rig.root->transform().Find("body/torso/head");
    ASSERT_TRUE(body && head);
    const float standingHead = head->position().y;
    EXPECT_EQ(rig.face->expression(), Expression::Smile);  // the arrival set greets
    rig.animator->SetBool("IsFallDead", true);
    RunFor(2.f);
    EXPECT_TRUE(rig.animator->IsInState("FallDead"));
    // Lying on its back: the body's up points along the ground, the head is near it.
    EXPECT_LT(std::abs(body->up().y), 0.15f);
    EXPECT_LT(head->position().y, 0.45f);
    EXPECT_GT(standingHead, 1.1f);  // the neck of a standing walker
    EXPECT_EQ(rig.face->expression(), Expression::Dead);
    EXPECT_TRUE(rig.face->deadL->activeSelf());
    EXPECT_FALSE(rig.face->eyeL->gameObject().activeSelf());
    // The spawner hands the corpse its leaving set: it stays down, eyes crossed.
    rig.animator->SetRuntimeAnimatorController(WalkerSet(true));
    for (int f = 0; f < 30; ++f) {
        Frames(1);
        EXPECT_LT(std::abs(body->up().y), 0.5f) << f;
    }
    EXPECT_TRUE(rig.animator->IsInState("FallDead"));
    EXPECT_EQ(rig.face->expression(), Expression::Dead);
}

TEST_F(CharacterRigTest, WalkPaceFollowsTheGroundSpeed) {
    Rig rig = BuildHumanoid("walker", nullptr, {}, 0.f, VariedLook(0));
    rig.animator->SetBool("Walk", true);
    auto* matcher = rig.root->GetComponent<StrideMatcher>();
    ASSERT_NE(matcher, nullptr);
    const float speed = 2.f;
    for (int f = 0; f < 120; ++f) {
        rig.root->transform().localPosition -= glm::vec3(0.f, 0.f, speed * dt);
        Frames(1);
    }
    const float expected = speed / (matcher->strideMetres * rig.root->transform().lossyScale().y);
    EXPECT_NEAR(rig.animator->GetFloat("WalkPace"), expected, 0.05f);
    // The walk clip advances that many cycles per second.
    const float before = rig.animator->normalizedTime();
    rig.animator->Advance(0.5f);
    EXPECT_NEAR(rig.animator->normalizedTime() - before, 0.5f * rig.animator->GetFloat("WalkPace"), 0.01f);
}

// Rigs built alike share their bones' meshes (kept across scene loads, so a
// retry does not build them again); what one character does to its own
// parts, a tint or being destroyed, never shows on another.
TEST_F(CharacterRigTest, RigsBuiltAlikeShareMeshesButNotWhatTheyChange) {
    auto renderers = [](const Rig& rig) {
        return rig.root->GetComponentsInChildren<engine::MeshRenderer>(true);
    };
    Rig a = BuildHumanoid("a", nullptr, {}, 0.f, VariedLook(2));
    Rig b = BuildHumanoid("b", nullptr, {2.f, 0.f, 0.f}, 90.f, VariedLook(2));
    const auto ra = renderers(a), rb = renderers(b);
    ASSERT_EQ(ra.size(), rb.size());
    ASSERT_GT(ra.size(), 20u);
    std::vector<std::pair<const engine::Mesh*, size_t>> kept;
    for (size_t i = 0; i < ra.size(); ++i) {
        SCOPED_TRACE(ra[i]->gameObject().name);
        ASSERT_TRUE(ra[i]->mesh);
        EXPECT_EQ(ra[i]->mesh, rb[i]->mesh);
        EXPECT_EQ(ra[i]->sharedMaterials().size(), ra[i]->mesh->subMeshCount());
        kept.push_back({rb[i]->mesh.get(), rb[i]->mesh->indices.size()});
    }
    // A different build (glasses, hair, girth) gets a head and torso of its own.
    Rig other = BuildHumanoid("other", nullptr, {}, 0.f, VariedLook(3));
    EXPECT_NE(other.root->transform().Find("body/torso/head")->gameObject().GetComponent<engine::MeshRenderer>()->mesh,
              a.root->transform().Find("body/torso/head")->gameObject().GetComponent<engine::MeshRenderer>()->mesh);

    const glm::vec4 before = b.bodyRenderer->sharedMaterial()->color;
    a.bodyRenderer->material()->color = {1.f, 0.f, 0.f, 1.f};
    EXPECT_EQ(b.bodyRenderer->sharedMaterial()->color, before);
    engine::Destroy(a.root);
    Frames(1);
    for (size_t i = 0; i < rb.size(); ++i) {
        EXPECT_EQ(rb[i]->mesh.get(), kept[i].first);
        EXPECT_EQ(rb[i]->mesh->indices.size(), kept[i].second);
    }
    // Built again after its twin is gone: the same meshes, not new ones.
    Rig again = BuildHumanoid("again", nullptr, {}, 0.f, VariedLook(2));
    const auto rc = renderers(again);
    ASSERT_EQ(rc.size(), rb.size());
    for (size_t i = 0; i < rc.size(); ++i) EXPECT_EQ(rc[i]->mesh, rb[i]->mesh) << rc[i]->gameObject().name;
}

}  // namespace
