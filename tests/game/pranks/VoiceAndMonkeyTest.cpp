/*
 * Runs the walker's voice loop, the timed change of monkey animation sets and the fur swap through
 * simulated time. The tests fill in the components' public fields before time moves, then step
 * with Frames or RunFor and read the state back. The two tests that depend on random draws seed
 * the generator first and pick check times that lie outside the drawn ranges.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/pranks/MonkeyAnimatorController.h"
#include "game/pranks/MonkeyMaterialChanger.h"
#include "game/pranks/RandomVoicePlayer.h"
#include "game/state/PreferenceManager.h"
#include "support/GameFixture.h"

using engine::GameObject;

namespace {

class VoiceAndMonkeyTest : public testsupport::GameFixture {};

TEST_F(VoiceAndMonkeyTest, VoiceLoopPlaysWithPausesAndStops) {
    engine::Random::InitState(3);
    auto& go = GameObject::Create("walker");
    auto& source = go.AddComponent<engine::AudioSource>();
    auto& voice = go.AddComponent<game::RandomVoicePlayer>();
    voice.audioSource = &source;
    voice.voiceClips = {engine::AudioClip::Create("blip", 1000, std::vector<float>(250, 0.1f))};  // 0.25 s
    Frames(1);
    ASSERT_TRUE(voice.isLooping());
    EXPECT_TRUE(source.isPlaying());
    // After the clip, a pause of at least 0.5 s before the next.
    RunFor(0.3f);
    EXPECT_FALSE(source.isPlaying());
    // About 0.7 s in total is still short of 0.25 + 0.5 = 0.75 s, the earliest start of a second
    // clip, so silence is expected whatever pause was drawn.
    RunFor(0.4f);
    EXPECT_FALSE(source.isPlaying());
    voice.StopRandomVoiceLoop();
    EXPECT_FALSE(voice.isLooping());
    RunFor(3.f);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(VoiceAndMonkeyTest, AVoiceListOfEmptyEntriesKeepsCheckingWithoutPlaying) {
    auto& go = GameObject::Create("quiet");
    auto& source = go.AddComponent<engine::AudioSource>();
    auto& voice = go.AddComponent<game::RandomVoicePlayer>();
    voice.audioSource = &source;
    // Null entries make the list non-empty without giving it anything to play; the loop has to
    // survive that.
    voice.voiceClips = {nullptr, nullptr};
    RunFor(1.f);
    EXPECT_TRUE(voice.isLooping());
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(VoiceAndMonkeyTest, MonkeySetsChangeEveryFifteenToTwentySeconds) {
    engine::Random::InitState(11);
    auto& go = GameObject::Create("monkey");
    auto& animator = go.AddComponent<engine::Animator>();
    auto& sets = go.AddComponent<game::MonkeyAnimatorController>();
    sets.monkeyAnimator = &animator;
    std::vector<std::string> entered;
    // Attached before the first frame, so entering the first set's state is recorded too. With one
    // state per set, the count is one plus the number of changes.
    animator.onStateEntered.AddListener([&](const std::string& s) { entered.push_back(s); });
    for (const char* n : {"A", "B", "C"}) {
        auto c = engine::AnimatorController::Create(n);
        c->AddState(n);
        sets.controllers.push_back(c);
    }
    Frames(1);
    ASSERT_EQ(entered.size(), 1u);
    RunFor(14.9f);
    EXPECT_EQ(entered.size(), 1u);
    // 14.9 + 5.2 = 20.1 s is past the longest interval, while a second change cannot come before
    // 30 s, so exactly one change is due.
    RunFor(5.2f);
    EXPECT_EQ(entered.size(), 2u);
}

TEST_F(VoiceAndMonkeyTest, FurFollowsTheSelectedMonkeyAndAnIndexPastTheListKeepsIt) {
    auto fur = engine::Material::Create("fur"), pale = engine::Material::Create("pale");
    auto gold = engine::Material::Create("gold"), silver = engine::Material::Create("silver");
    auto& root = GameObject::Create("monkey");
    auto& body = GameObject::Create("torso", &root.transform()).AddComponent<engine::SkinnedMeshRenderer>();
    body.SetSharedMaterials({fur, pale});
    auto& arm = GameObject::Create("arm", &body.transform()).AddComponent<engine::MeshRenderer>();
    // Fur is in slot 0 on the body but slot 1 here, so the swap cannot go by a fixed slot number.
    arm.SetSharedMaterials({pale, fur});
    struct Case {
        int selected;
        std::shared_ptr<engine::Material> expected;
    };
    // The order matters because the renderers are not reset: 7 and -1 must keep the silver chosen
    // by 1, and 0 must then replace silver, not the original fur.
    for (const Case& c : {Case{1, silver}, Case{7, silver}, Case{-1, silver}, Case{0, gold}}) {
        game::PreferenceManager::SetSelectedMonkey(c.selected);
        auto& changer = root.AddComponent<game::MonkeyMaterialChanger>();
        changer.skinnedMeshRenderer = &body;
        changer.monkeyMaterials = {gold, silver};
        // Called by hand once the fields are filled in, so the result can be read without stepping
        // a frame.
        changer.OnEnable();
        EXPECT_EQ(body.sharedMaterials()[0], c.expected) << c.selected;
        EXPECT_EQ(arm.sharedMaterials()[1], c.expected) << c.selected;
        EXPECT_EQ(arm.sharedMaterials()[0], pale);
        engine::Destroy(&changer);
        Frames(1);
    }
}

}  // namespace
