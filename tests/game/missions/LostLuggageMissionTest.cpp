// The lost luggage mission: the talk, the countdown with its penalties and
// failure, the right and wrong suitcases, and the hand-over.
#include <gtest/gtest.h>

#include "LaterMissionsRig.h"
#include "engine/core/Time.h"
#include "support/GameFixture.h"

namespace {

using testsupport::LaterMissionsRig;

// Talk and HandOver stand for the player walking into the two triggers. They take effect without a
// frame passing, so the tests know exactly how much of the countdown has run.
class LostLuggageTest : public testsupport::GameFixture {
protected:
    // Stage 4 is the one in which this mission is active.
    void Load(int stage = 4) {
        rig.LoadAll(rt, stage);
        Frames(1);
    }
    // The default of -99 tells a missing key from a stored 0, which matters because finishing this
    // mission stores 0.
    int Stage() { return engine::Prefs::GetInt("Mission", -99); }
    void Talk() { rig.talk->OnTriggerEnter(*rig.playerCollider); }
    void HandOver() { rig.handOver->OnTriggerEnter(*rig.playerCollider); }
    game::PickableObject& Right() { return *rig.suitcases[LaterMissionsRig::kRightSuitcase]; }
    // Skips the right suitcase at index 1: Wrong(0) is suitcase 0 and Wrong(1) is suitcase 2.
    game::PickableObject& Wrong(int i = 0) { return *rig.suitcases[size_t(i == 0 ? 0 : 2)]; }
    LaterMissionsRig rig;
};

TEST_F(LostLuggageTest, SceneStartShowsThePassengerAndHidesTheTimer) {
    Load();
    EXPECT_FALSE(rig.timerBar->activeSelf());
    // The text already shows the full minute although the bar is hidden and nothing counts yet.
    EXPECT_EQ(rig.timerText->text, "01:00");
    EXPECT_TRUE(rig.passenger->GetComponent<engine::WaypointMarker>()->enabled());
    EXPECT_EQ(rig.msgText->text, "TALK TO THE PASSENGER.");
    for (auto* s : rig.suitcases) EXPECT_TRUE(s->gameObject().activeSelf());
    for (auto* bag : rig.bags) EXPECT_FALSE(bag->gameObject().activeSelf());
    EXPECT_FALSE(rig.hands->TryPick(&Right())) << "no search before the talk";

    // The same scene one stage earlier: the suitcases are hidden and the passenger has no marker.
    Load(3);
    for (auto* s : rig.suitcases) EXPECT_FALSE(s->gameObject().activeSelf());
    EXPECT_FALSE(rig.passenger->GetComponent<engine::WaypointMarker>()->enabled());
}

TEST_F(LostLuggageTest, TalkStartsTheCountdownOnceAndTheDescriptionIsReadable) {
    Load();
    Talk();
    EXPECT_TRUE(rig.timerBar->activeSelf());
    EXPECT_EQ(rig.timerText->text, "01:00");
    EXPECT_EQ(rig.msgText->text, "MY LUGGAGE IS MISSING! IT IS A LARGE GREEN SUITCASE.");
    EXPECT_FALSE(rig.passenger->GetComponent<engine::WaypointMarker>()->enabled());
    for (auto* s : rig.suitcases) EXPECT_TRUE(LaterMissionsRig::Outlined(*s));
    // The passenger's words stay up for kDescriptionSeconds before the search order replaces them.
    // The extra 0.1 s steps just past that change.
    RunFor(game::Mission5Manager::kDescriptionSeconds + 0.1f);
    EXPECT_EQ(rig.msgText->text, "SEARCH THE OVERHEAD COMPARTMENTS AND FIND THE CORRECT SUITCASE.");
    RunFor(0.5f);
    // Kept to show that a second talk neither refills the clock nor takes time from it.
    const float left = rig.m5->remainingTime;
    Talk();  // walking in a second time does nothing
    EXPECT_FLOAT_EQ(rig.m5->remainingTime, left);
    // The countdown runs from the talk on, so the time spent reading the description is already
    // gone from it.
    EXPECT_EQ(rig.timerText->text, "00:57");
}

TEST_F(LostLuggageTest, EachWrongSuitcaseCostsFiveSecondsAndCanFailAtOnce) {
    Load();
    Talk();
    ASSERT_TRUE(rig.hands->TryPick(&Wrong(0)));
    EXPECT_EQ(rig.msgText->text, "WRONG LUGGAGE!");
    EXPECT_TRUE(rig.Holding(Wrong(0))) << "the wrong suitcase stays in hand";
    // The hands must be free before the next suitcase can be taken, since a wrong one isn't
    // dropped by itself.
    rig.EmptyHands();
    rig.hands->TryPick(&Wrong(1));
    // Two penalties of five seconds from a full minute leave 50. No frame has run since the talk,
    // so nothing else was taken off.
    EXPECT_NEAR(rig.m5->remainingTime, 50.f, 0.05f);
    EXPECT_EQ(rig.timerText->text, "00:50");
    rig.EmptyHands();

    // With 4 s left, a penalty of 5 goes past zero. The failure must come from the pick itself, as
    // no frame runs before the checks.
    rig.m5->remainingTime = 4.f;
    rig.hands->TryPick(&Wrong(0));
    EXPECT_EQ(rig.msgText->text, "TOO LATE! YOU COULDN'T FIND THE LUGGAGE.");
    EXPECT_TRUE(rig.levelFailed->activeSelf());
    EXPECT_FALSE(rig.timerBar->activeSelf());
    // A failed mission leaves the stored stage alone, so the next load starts the same mission
    // again.
    EXPECT_EQ(Stage(), 4);
    // Lets the game run on to see that the failure isn't reported a second time by the countdown.
    RunFor(2.f);
    EXPECT_EQ(logs.Count("MISSION 5 FAILED"), 1u);
}

TEST_F(LostLuggageTest, CountdownRunsOutOnceAndPauseFreezesIt) {
    Load();
    Talk();
    RunFor(20.1f);
    // At time scale 0 the frames go on but game time stands still. The 100 s would otherwise use
    // up the whole countdown.
    engine::Time::SetTimeScale(0.f);
    RunFor(100.f);
    engine::Time::SetTimeScale(1.f);
    // 20.1 s have counted, so 39.9 are left and read as 00:40: the display doesn't cut off the
    // fraction.
    EXPECT_EQ(rig.timerText->text, "00:40");
    // Together with the 20.1 s before the pause this makes 60.6, just past the minute.
    RunFor(40.5f);
    EXPECT_EQ(rig.timerText->text, "00:00");
    EXPECT_FLOAT_EQ(rig.timerFill->fillAmount(), 0.f);
    EXPECT_TRUE(rig.levelFailed->activeSelf());
    EXPECT_EQ(logs.Count("MISSION 5 FAILED"), 1u);
    EXPECT_EQ(Stage(), 4);
}

TEST_F(LostLuggageTest, HandOverNeedsTheRightSuitcase) {
    Load();
    Talk();
    HandOver();  // still searching: nothing
    EXPECT_NE(rig.msgText->text, "BRING THE SUITCASE TO THE PASSENGER.");
    ASSERT_TRUE(rig.hands->TryPick(&Right()));
    // Picking the right suitcase is enough to end the search; the objective changes before the
    // player walks anywhere.
    EXPECT_EQ(rig.m5->CurrentObjective(), 2);
    EXPECT_EQ(rig.msgText->text, "TAKE THE SUITCASE TO THE PASSENGER.");
    EXPECT_TRUE(rig.tickUi[1]->activeSelf());

    struct Case {
        const char* name;
        game::PickableObject* held;
        const char* message;
    };
    const Case cases[] = {
        {"empty hands", nullptr, "BRING THE SUITCASE TO THE PASSENGER."},
        {"something else", rig.otherThing, "THIS IS NOT THE PASSENGER'S LUGGAGE!"},
    };
    rig.EmptyHands();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the case before left in hand, so each row starts with empty hands.
        rig.EmptyHands();
        // The row with empty hands has no object, and a null must not be dereferenced for the
        // pick.
        if (c.held) {
            ASSERT_TRUE(rig.hands->TryPick(c.held));
        }
        HandOver();
        EXPECT_EQ(rig.msgText->text, c.message);
        EXPECT_EQ(rig.m5->CurrentObjective(), 2);
    }
    rig.EmptyHands();
    EXPECT_FALSE(rig.hands->TryPick(&Wrong(0))) << "no more wrong picks on the way back";

    // The right suitcase was dropped on the way: it can be taken up again.
    ASSERT_TRUE(rig.hands->TryPick(&Right()));
    HandOver();
    EXPECT_EQ(rig.msgText->text, "LUGGAGE DELIVERED! MISSION COMPLETE.");
    EXPECT_TRUE(rig.levelComplete->activeSelf());
    EXPECT_FALSE(rig.timerBar->activeSelf());
    EXPECT_TRUE(rig.tickUi[2]->activeSelf());
    EXPECT_EQ(Stage(), 0) << "the chain starts again with boarding";
    EXPECT_TRUE(logs.Has("MISSION 5 COMPLETE"));
    // 70 s is longer than the whole countdown, so a timer still running after the delivery would
    // show the failed panel here.
    RunFor(70.f);
    EXPECT_FALSE(rig.levelFailed->activeSelf());
}

}  // namespace
