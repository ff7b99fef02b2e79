// The turbulence mission: the countdown and its failure, the compartments
// (shared with boarding), the loose objects, the cart's glide, and the
// order of completion and failure.
#include <gtest/gtest.h>

#include "LaterMissionsRig.h"
#include "engine/core/Time.h"
#include "support/GameFixture.h"

namespace {

using testsupport::LaterMissionsRig;

// Plays the mission the way a player would and reads the results back from the panels, the log and
// the saved stage. Load builds the scene and runs one frame; CloseAll and PickAllLoose then carry
// the mission through its first two objectives, and the cart comes last. That order matters,
// because objects and cart refuse to react before their turn, so a test about the cart has to call
// both helpers first. The countdown runs on game time during all of it, so each RunFor also uses
// up the time left.
class TurbulenceTest : public testsupport::GameFixture {
protected:
    void Load(int stage = 3, float duration = 30.f) {
        rig.LoadAll(rt, stage);
        // Set before the first frame runs, so the mission starts with the duration under test and
        // not with the one the rig gave it.
        rig.m4->missionDuration = duration;
        Frames(1);
    }
    // The default of -99 is no stage used here, so a stage that was not saved cannot pass for a
    // real one.
    int Stage() { return engine::Prefs::GetInt("Mission", -99); }
    void CloseAll() {
        for (auto* door : rig.compartments) {
            rig.PressClose(*door);
            // Waits out each door's own closing time plus 0.05 s before pressing the next, so a
            // door has come to rest by the time it is expected to count.
            RunFor(door->closeDuration + 0.05f);
        }
    }
    void PickAllLoose() {
        // The result of TryPick is dropped: called before the bins are shut, this collects nothing
        // and reports nothing, and the failure shows up only in later checks.
        for (auto* obj : rig.loose) rig.hands->TryPick(obj);
    }
    LaterMissionsRig rig;
};

TEST_F(TurbulenceTest, OtherStagesSwitchTheMissionOff) {
    Load(2);
    EXPECT_FALSE(rig.countdownBar->activeSelf());
    EXPECT_FLOAT_EQ(rig.countdownFill->fillAmount(), 0.f);
    for (auto* obj : rig.loose) EXPECT_FALSE(obj->gameObject().activeSelf());
    EXPECT_TRUE(rig.cart->cantBePicked);
    // Longer than the default 30 s countdown, so a mission that was still counting unseen would
    // have opened the failed panel by now.
    RunFor(40.f);
    EXPECT_FALSE(rig.levelFailed->activeSelf());
}

TEST_F(TurbulenceTest, CountdownShowsWholeSecondsAndFailsOnceAtZero) {
    struct Sample {
        float at;
        const char* text;
    };
    // Seconds are rounded up: at 0.5 s there are 29.5 s left and the text still says 30s, at 1.2 s
    // there are 28.8 s left and it says 29s, and at 29.1 s the last 0.9 s reads 1s. The text
    // therefore reaches 0s only when the time is really gone.
    const Sample samples[] = {{0.01f, "30s"}, {0.5f, "30s"}, {1.2f, "29s"}, {15.f, "15s"}, {29.1f, "1s"}};
    Load();
    EXPECT_TRUE(rig.countdownBar->activeSelf());
    EXPECT_EQ(rig.msgText->text, "CLOSE 3 OVERHEAD COMPARTMENTS!");
    // Load has already run one frame of a sixtieth of a second. The loop waits for the difference
    // between samples, so their times have to stay in rising order.
    float now = 1.f / 60.f;
    for (const auto& s : samples) {
        SCOPED_TRACE(s.at);
        RunFor(s.at - now);
        now = s.at;
        EXPECT_EQ(rig.countdownText->text, s.text);
        EXPECT_FALSE(rig.levelFailed->activeSelf());
    }
    EXPECT_NEAR(rig.countdownFill->fillAmount(), 0.9f / 30.f, 0.01f);
    RunFor(1.f);
    EXPECT_EQ(rig.countdownText->text, "0s");
    EXPECT_TRUE(rig.levelFailed->activeSelf());
    EXPECT_EQ(rig.msgText->text, "TOO LATE! TURBULENCE STARTED.");
    // Hidden by hand, so that a second opening in the next 5 s would be seen.
    rig.levelFailed->SetActive(false);
    RunFor(5.f);
    EXPECT_FALSE(rig.levelFailed->activeSelf()) << "the failed panel opens once";
    EXPECT_EQ(logs.Count("MISSION 4 FAILED - TURBULENCE STARTED."), 1u);
    EXPECT_EQ(Stage(), 3) << "failing keeps the stage for a retry";
}

TEST_F(TurbulenceTest, PauseStopsTheCountdownAndZeroDurationNeverFails) {
    Load();
    RunFor(10.f);
    // Sixty seconds at time scale 0 would use up the countdown twice over if it ran on real time.
    // About 10 s of game time have passed, so 20s must still be shown afterwards. The scale is put
    // back before the checks, because the second half needs running time.
    engine::Time::SetTimeScale(0.f);
    RunFor(60.f);
    engine::Time::SetTimeScale(1.f);
    EXPECT_EQ(rig.countdownText->text, "20s");
    EXPECT_FALSE(rig.levelFailed->activeSelf());

    Load(3, 0.f);
    RunFor(60.f);
    // With a duration of 0 the bar stays full: there is no remaining share to work out, and a
    // minute of play does not bring the failure.
    EXPECT_FLOAT_EQ(rig.countdownFill->fillAmount(), 1.f);
    EXPECT_FALSE(rig.levelFailed->activeSelf());
}

TEST_F(TurbulenceTest, ClosingTheBinsCountsForTurbulenceOnlyNotForBoarding) {
    Load();
    for (auto* door : rig.compartments) {
        EXPECT_TRUE(door->isClosable);
        EXPECT_NEAR(door->transform().localEulerAngles().z, 100.f, 0.01f) << "opened for the mission";
    }
    rig.PressClose(*rig.compartments[0]);
    RunFor(0.7f);
    rig.PressClose(*rig.compartments[1]);
    RunFor(0.7f);
    EXPECT_EQ(rig.msgText->text, "2/3 COMPARTMENTS CLOSED.");
    EXPECT_TRUE(logs.Has("Mission4 compartment closed: 2/3"));
    EXPECT_FALSE(LaterMissionsRig::Outlined(*rig.compartments[1]));
    rig.PressClose(*rig.compartments[1]);  // already shut: nothing
    RunFor(0.7f);
    EXPECT_EQ(rig.m4->closedCompartments, 2);
    rig.PressClose(*rig.compartments[2]);
    RunFor(0.7f);
    EXPECT_EQ(rig.m4->CurrentObjective(), 1);
    EXPECT_EQ(rig.msgText->text, "PICK UP THE 3 LOOSE OBJECTS!");
    EXPECT_TRUE(rig.tickUi[0]->activeSelf());
    // Boarding saw none of it: no count, no cabin door to close, no stage written.
    EXPECT_EQ(rig.gm->closedCompartmentsCount, 0);
    EXPECT_FALSE(rig.gm->AllCompartmentsClosed());
    EXPECT_FALSE(rig.door->isClosable);
    EXPECT_FALSE(logs.Contains("Compartment closed:"));
    EXPECT_EQ(Stage(), 3);
}

TEST_F(TurbulenceTest, LooseObjectsWaitForTheBinsThenVanishIntoTheHands) {
    Load();
    EXPECT_FALSE(rig.hands->TryPick(rig.loose[0])) << "not before the bins are shut";
    CloseAll();
    for (auto* obj : rig.loose) {
        EXPECT_TRUE(obj->gameObject().activeSelf());
        EXPECT_TRUE(LaterMissionsRig::Outlined(*obj));
    }
    // The middle object goes first, to show that the count does not depend on the order in which
    // they are picked.
    EXPECT_TRUE(rig.hands->TryPick(rig.loose[1]));
    EXPECT_FALSE(rig.hands->isHolding) << "collected, not held";
    EXPECT_FALSE(rig.loose[1]->gameObject().activeSelf());
    EXPECT_EQ(rig.msgText->text, "1/3 OBJECTS PICKED UP.");
    rig.hands->TryPick(rig.loose[0]);
    rig.hands->TryPick(rig.loose[2]);
    EXPECT_EQ(rig.m4->CurrentObjective(), 2);
    EXPECT_EQ(rig.msgText->text, "PUSH THE FOOD CART INTO STORAGE!");
    EXPECT_TRUE(LaterMissionsRig::Outlined(*rig.cart));
    EXPECT_TRUE(LaterMissionsRig::Marker(*rig.cart));
    EXPECT_TRUE(rig.tickUi[1]->activeSelf());
}

TEST_F(TurbulenceTest, CartGlidesIntoStorageOnlyInItsObjective) {
    Load();
    rig.cartTrigger->OnTriggerEnter(*rig.playerCollider);
    EXPECT_FALSE(rig.cartTrigger->triggered) << "too early: nothing happens";
    CloseAll();
    PickAllLoose();
    EXPECT_FALSE(rig.hands->TryPick(rig.cart)) << "the cart is pushed, never carried";

    rig.cartTrigger->OnTriggerEnter(*rig.playerCollider);
    EXPECT_TRUE(rig.cartTrigger->triggered);
    EXPECT_TRUE(rig.m4->cartMoving);
    EXPECT_EQ(rig.msgText->text, "CART HANDLED!");
    EXPECT_FALSE(LaterMissionsRig::Marker(*rig.cart));
    RunFor(0.5f);  // halfway in time is halfway in space with the smooth step
    EXPECT_NEAR(rig.cart->transform().position().z, -7.f, 0.15f);
    // A touch that restarted the one-second glide here would leave the cart on its way at 1.1 s,
    // and the cartStored check below would fail.
    rig.cartTrigger->OnTriggerEnter(*rig.playerCollider);  // later touches do nothing
    RunFor(0.6f);
    EXPECT_TRUE(rig.m4->cartStored);
    EXPECT_NEAR(glm::distance(rig.cart->transform().position(), rig.storage->position()), 0.f, 1e-4f);
    EXPECT_EQ(rig.msgText->text, "TURBULENCE PREPARED FOR. MISSION COMPLETE.");
    EXPECT_TRUE(rig.levelComplete->activeSelf());
    EXPECT_TRUE(rig.tickUi[2]->activeSelf());
    EXPECT_EQ(Stage(), 4);
    EXPECT_TRUE(logs.Has("MISSION 4 COMPLETE"));
    const std::string left = rig.countdownText->text;
    // More than the whole 30 s countdown, so a timer that outlived the mission would change the
    // text and open the failed panel.
    RunFor(40.f);
    EXPECT_EQ(rig.countdownText->text, left) << "the countdown stops with the mission";
    EXPECT_FALSE(rig.levelFailed->activeSelf());
}

TEST_F(TurbulenceTest, ZeroCartDurationStillGlidesOverAHundredthOfASecond) {
    Load();
    rig.m4->cartMoveDuration = 0.f;
    CloseAll();
    PickAllLoose();
    rig.m4->TriggerCart();
    EXPECT_FALSE(rig.m4->cartStored) << "not in the same frame";
    // One frame lasts about 0.0167 s, which is longer than the 0.01 s minimum, so a single frame
    // finishes the glide.
    Frames(1);
    EXPECT_TRUE(rig.m4->cartStored);
}

TEST_F(TurbulenceTest, CartArrivingAfterTheCountdownRanOutLeavesTheMissionFailed) {
    Load(3, 4.f);
    rig.m4->cartMoveDuration = 3.f;
    CloseAll();  // about 1.7 s
    PickAllLoose();
    rig.m4->TriggerCart();
    // The glide starts at about 1.7 s and needs 3 s, so the cart arrives at about 4.7 s, while the
    // countdown ends at 4 s. Running on to about 5.2 s covers both events in that order.
    RunFor(3.5f);  // time runs out mid-glide
    EXPECT_TRUE(rig.m4->cartStored);
    EXPECT_TRUE(rig.levelFailed->activeSelf());
    EXPECT_FALSE(rig.levelComplete->activeSelf()) << "no complete panel over the failed one";
    EXPECT_EQ(rig.msgText->text, "TOO LATE! TURBULENCE STARTED.");
    EXPECT_EQ(Stage(), 3);
    EXPECT_FALSE(logs.Has("MISSION 4 COMPLETE"));
}

TEST_F(TurbulenceTest, MissingCartOrStoragePointIsReportedAndNothingMoves) {
    Load();
    // Cleared before the bins and objects are dealt with, so the mission reaches the cart step
    // with nowhere to send the cart.
    rig.m4->cartStoragePoint.Reset();
    CloseAll();
    PickAllLoose();
    rig.m4->TriggerCart();
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "Mission4: Cart Storage Point is not assigned."));
    EXPECT_FALSE(rig.m4->cartMoving);
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "Mission4: Other Food Cart is not assigned."));
}

}  // namespace
