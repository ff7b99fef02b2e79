/*
 * Checks two prank buttons that share one pattern: presses step through a stored cycle, and one
 * position in it waits for a rewarded ad. The tests press the button, then close the ad with or
 * without its reward, and compare the label, the video icon, the saved index and the effect or
 * throw. The ad settings and controller are set up before the gated presses. Other cases cover
 * degenerate cycle lengths and unassigned references.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/pranks/PeeController.h"
#include "game/pranks/PopThrower.h"
#include "support/AdsSupport.h"
#include "tests/game/ads/AdsTestSupport.h"

using engine::GameObject;

namespace {

// The button, label and icon are member initialisers, so they are created after the AdsFixture
// base and before the test body. Each test hands them to the controller it builds.
class PeePopTest : public adstest::AdsFixture {
protected:
    engine::Button& button = GameObject::Create("button").AddComponent<engine::Button>();
    engine::Text& label = GameObject::Create("label").AddComponent<engine::Text>();
    GameObject& icon = GameObject::Create("watchVideoIcon");

    // Builds a controller wired to the fixture's widgets. The effect is a one-second particle
    // system that does not loop, which is why a test can expect the effect object to be off 1.1 s
    // after it starts. Fields are set before the first frame runs.
    game::PeeController& Pee(int freePresses) {
        auto& effect = GameObject::Create("peeEffectObject");
        auto& ps = effect.AddComponent<engine::ParticleSystem>();
        ps.main.duration = 1.f;
        ps.main.loop = false;
        auto& pee = GameObject::Create("pee").AddComponent<game::PeeController>();
        pee.peeButton = &button;
        pee.peeEffectObject = &effect;
        pee.watchVideoIcon = &icon;
        pee.peepCountText = &label;
        pee.freePeeAfterAd = freePresses;
        return pee;
    }
};

// With Pee(2) the count goes 0, 1, 2 and back to 0. The press at 0 is free, the one at 1 needs the
// ad, and the one at 2 is free again.
TEST_F(PeePopTest, PeeLabelCyclesAndTheSecondPressWaitsForAWatchedAd) {
    testsupport::ScopedAdSettings adSettings;
    testsupport::StartAdController();
    auto& pee = Pee(2);
    Frames(1);
    EXPECT_EQ(label.text, "1");
    EXPECT_FALSE(icon.activeSelf());
    button.Click();  // free
    EXPECT_EQ(label.text, "1");
    EXPECT_TRUE(icon.activeSelf());
    EXPECT_TRUE(pee.peeEffectObject->activeSelf());
    RunFor(1.1f);
    EXPECT_FALSE(pee.peeEffectObject->activeSelf());
    // Gated: the rewarded ad shows and nothing plays; closed before its reward, nothing ever does.
    button.Click();
    // The label already moves to 3 when the ad is requested, but the count stays at 1 until the
    // reward arrives.
    EXPECT_EQ(label.text, "3");
    Frames(2);
    ASSERT_EQ(testsupport::ShowingAd(), "REWARDED");
    testsupport::CloseFullScreenAd(false);
    EXPECT_EQ(pee.peeCount(), 1);
    EXPECT_FALSE(pee.peeEffectObject->activeSelf());
    // Asking again asks again; watched to its reward, the pee plays once the ad is closed.
    RunFor(2.5f);
    button.Click();
    Frames(2);
    ASSERT_EQ(testsupport::ShowingAd(), "REWARDED");
    RunFor(2.2f);
    EXPECT_FALSE(pee.peeEffectObject->activeSelf()) << "not while the ad is up";
    testsupport::CloseFullScreenAd(true);
    EXPECT_EQ(logs.Count("Ad finished. Playing pee effect."), 1u);
    EXPECT_TRUE(pee.peeEffectObject->activeSelf());
    EXPECT_EQ(pee.peeCount(), 2);
    EXPECT_FALSE(icon.activeSelf());
    // Pressing again while it still plays advances but does not restart it.
    button.Click();
    EXPECT_EQ(label.text, "2");
    EXPECT_EQ(pee.peeCount(), 0);
    // A default of -1 proves that the 0 was really written.
    EXPECT_EQ(engine::Prefs::GetInt("Pee_Count", -1), 0);
}

TEST_F(PeePopTest, PeeCycleOfOneOrLessRunsFree) {
    // Zero and a negative setting both end as a cycle of one, so the count returns to 0 after each
    // press and no position is left that could ask for an ad.
    for (int free : {0, -3}) {
        auto& pee = Pee(free);
        Frames(1);
        EXPECT_EQ(pee.cycleLength(), 1) << free;
        for (int i = 0; i < 3; ++i) button.Click();
        EXPECT_EQ(pee.peeCount(), 0);
        EXPECT_EQ(label.text, "1");
        // Both rounds use the same button, so the old controller has to go before the next one is
        // built, or its listener would be pressed as well.
        engine::Destroy(pee.gameObject());
        Frames(1);
    }
    EXPECT_TRUE(adstest::journal.empty());
}

TEST_F(PeePopTest, PopLabelsGateOnAWatchedAdAndThrowHalfASecondLater) {
    testsupport::ScopedAdSettings adSettings;
    testsupport::StartAdController();
    auto& camGo = GameObject::Create("Main Camera");
    camGo.tag = "MainCamera";
    camGo.AddComponent<engine::Camera>();
    auto& pop = GameObject::Create("pop").AddComponent<game::PopThrower>();
    pop.popThrowButton = &button;
    pop.popCountText = &label;
    pop.watchVideoIcon = &icon;
    int thrown = 0;
    // The factory counts its own calls, so thrown is the number of poops made, whatever becomes of
    // them afterwards.
    pop.poopPrefab = engine::Template("poop", [&](engine::Transform* p) -> GameObject& {
        ++thrown;
        auto& go = GameObject::Create("poop", p);
        go.AddComponent<engine::Rigidbody>();
        go.AddComponent<engine::SphereCollider>().radius = 0.1f;
        return go;
    });
    Frames(1);
    std::vector<std::string> labels;
    auto press = [&] {
        button.Click();
        labels.push_back(label.text);
    };
    press();  // free
    // 0.45 s and then 0.1 s more bracket the half-second delay: nothing at 0.45 s, one throw by
    // 0.55 s.
    RunFor(0.45f);
    EXPECT_EQ(thrown, 0);
    RunFor(0.1f);
    EXPECT_EQ(thrown, 1);
    press();  // gated
    Frames(2);
    ASSERT_EQ(testsupport::ShowingAd(), "REWARDED");
    RunFor(2.2f);
    // The delay has long passed, but the throw is still held back because the ad has not been
    // closed with its reward.
    EXPECT_EQ(thrown, 1);
    testsupport::CloseFullScreenAd(true);
    RunFor(0.6f);
    EXPECT_EQ(thrown, 2);
    // Three free presses bring the index round to 1, the gated position, so the sixth press asks
    // for an ad again.
    press();
    press();
    press();
    RunFor(2.5f);  // the next rewarded ad may show
    press();  // back at 1: gated again
    Frames(2);
    EXPECT_EQ(testsupport::ShowingAd(), "REWARDED");
    testsupport::CloseFullScreenAd(false);
    EXPECT_EQ(labels, (std::vector<std::string>{"1", "3", "2", "1", "1", "3"}));
    EXPECT_TRUE(logs.Has("Throw index: 3"));
    // The last ad was closed without its reward, so the index stays at 1 and the icon keeps
    // offering the video.
    EXPECT_EQ(engine::Prefs::GetInt("PopThrowIndex", -1), 1);
    EXPECT_TRUE(icon.activeSelf());
}

TEST_F(PeePopTest, MissingPiecesAreReportedAndSkipped) {
    auto& pee = GameObject::Create("pee").AddComponent<game::PeeController>();
    // Only the button is set here and the effect is left null, while the thrower gets no button at
    // all. Both must warn at start-up and ignore input instead of using a null pointer.
    pee.peeButton = &button;
    auto& pop = GameObject::Create("pop").AddComponent<game::PopThrower>();
    Frames(1);
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "PeeButton or PeeEffectObject not assigned."));
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "PopThrower on pop: the pop button is not assigned"));
    pop.SpawnPoop();  // no camera, no template: nothing
    button.Click();
    EXPECT_TRUE(adstest::journal.empty());
}

}  // namespace
