// The gameplay manager's shared message bar and the boarding mission: scene
// start per saved stage, bags at their drop points, compartments, the door.
#include <gtest/gtest.h>

#include "BoardingRig.h"
#include "game/interaction/MissionHooks.h"
#include "support/GameFixture.h"

namespace {

using game::PickableObject;
using testsupport::BoardingRig;

// Loads the plain boarding rig with a chosen saved stage, or with none, and steps one frame so
// that Start has run before a test looks at the scene.
class BoardingTest : public testsupport::GameFixture {
protected:
    void Load(std::optional<int> stage) {
        rig.Load(rt, stage);
        Frames(1);
    }
    // The default of -99 keeps a missing key apart from -1, which is a real stage here.
    int Stage() { return engine::Prefs::GetInt("Mission", -99); }
    BoardingRig rig;
};

// ---- message bar ----

TEST_F(BoardingTest, MessageBarStaysTwoAndAHalfSecondsAfterTheLatestMessage) {
    // Times are in seconds from the start of the case. A message lasts 2.5 seconds, so the checks
    // sit 0.1 second either side of its end: 2.4 and 2.6 for one message, 3.4 and 3.6 when a
    // second one at 1.0 restarts the wait.
    struct Case {
        const char* name;
        std::vector<float> messagesAt;
        float checkAt;
        bool shown;
    };
    const Case cases[] = {
        {"one message, before its end", {0.f}, 2.4f, true},
        {"one message, after its end", {0.f}, 2.6f, false},
        {"second message restarts the time", {0.f, 1.f}, 3.4f, true},
        {"second message's own end", {0.f, 1.f}, 3.6f, false},
    };
    Load(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scene. The third case stops at 3.4 with its hide due at 3.5, so
        // without this clearing the next case would lose its message after 0.1 second.
        rig.gm->HideMessage();
        rig.gm->CancelInvoke();
        float now = 0.f;
        for (size_t i = 0; i < c.messagesAt.size(); ++i) {
            // RunFor takes a length and the table holds points in time, so the time already run is
            // subtracted. In the third case that gives steps of 0, 1 and 2.4 seconds.
            RunFor(c.messagesAt[i] - now);
            now = c.messagesAt[i];
            rig.gm->ShowMessage("message " + std::to_string(i));
        }
        RunFor(c.checkAt - now);
        EXPECT_EQ(rig.msgBar->activeSelf(), c.shown);
        // Holds for the hidden cases too: hiding the bar leaves the last text in place.
        EXPECT_EQ(rig.msgText->text, "message " + std::to_string(c.messagesAt.size() - 1));
    }
}

TEST_F(BoardingTest, ShowMessageWithoutBarObjectsDoesNothing) {
    Load(0);
    // Removes just the text reference and leaves the bar's. The bar must stay hidden as well,
    // rather than open without its new message.
    rig.gm->msgBarText.Reset();
    rig.gm->ShowMessage("lost");
    EXPECT_FALSE(rig.msgBar->activeSelf());
    EXPECT_EQ(rig.msgText->text, "");
}

// ---- scene start ----

TEST_F(BoardingTest, SceneStartFollowsTheSavedStage) {
    struct Case {
        std::optional<int> stage;
        bool stairs, door, bagsShown, bagsOutlined, doorsShut;
        const char* firstObjective;
    };
    // An absent key is not treated as -1: both show the stairs and the same objective, but without
    // a key the bags are visible and the compartments stay open. Stage 4 has no entry in the rig's
    // objective list, so its text is empty.
    const Case cases[] = {
        {std::nullopt, true, false, true, false, false, "Pick up the scanner"},
        {-1, true, false, false, false, true, "Pick up the scanner"},  // shut until boarding opens them
        {0, false, true, true, true, false, "Stow the bags"},
        {1, false, true, false, false, true, "Serve"},
        {4, false, true, false, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage ? std::to_string(*c.stage) : "absent");
        Load(c.stage);
        EXPECT_EQ(rig.stairs->activeSelf(), c.stairs);
        EXPECT_EQ(rig.door->gameObject().activeSelf(), c.door);
        for (auto* bag : rig.bags) {
            EXPECT_EQ(bag->gameObject().activeSelf(), c.bagsShown);
            EXPECT_EQ(BoardingRig::Outlined(*bag), c.bagsOutlined);
        }
        // The scene builds the doors open; after boarding they start shut.
        const float compZ = rig.compartments[0]->transform().eulerAngles().z;
        // The rig builds compartments at 100 degrees around z and their closed angle is 0, so the
        // angle tells which of the two the scene start left.
        EXPECT_NEAR(compZ, c.doorsShut ? 0.f : 100.f, 0.01f);
        EXPECT_EQ(rig.objectiveTexts[0]->text, c.firstObjective);
        for (auto* tick : rig.tickUi) EXPECT_FALSE(tick->activeSelf());
        // The rig makes its doors closable, so a false value here must come from the scene start.
        // The two stages that show the stairs are not checked for this.
        if (!c.stairs) {
            EXPECT_FALSE(rig.door->isClosable) << "doors reset from boarding on";
        }
    }
}

// ---- drop points ----

TEST_F(BoardingTest, PlaceButtonShowsOnlyForTheRequiredBag) {
    struct Case {
        int point;
        int held;  // -1: nothing
        bool button;
    };
    // Covers a matching bag, a mismatch in both directions, and empty hands at point 2 followed by
    // the right bag there.
    const Case cases[] = {{0, 0, true}, {0, 1, false}, {1, 0, false}, {2, -1, false}, {2, 2, true}};
    Load(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "point " << c.point << " holding " << c.held);
        // The drop points share this button, so one left visible by the previous case would hide a
        // failure to show it.
        rig.placeButton->gameObject().SetActive(false);
        rig.StandInDropPoint(c.point, c.held);
        EXPECT_EQ(rig.placeButton->gameObject().activeSelf(), c.button);
    }
}

TEST_F(BoardingTest, WrongBagAtADropPointOnlyShowsPickTheCorrectBag) {
    Load(0);
    rig.StandInDropPoint(1, 0);
    // Calls the point's handler directly, since a wrong bag does not bring up the button. The
    // refusal must leave the bag in the hands and still flagged as a mission object, so that it
    // can be taken to its own point.
    rig.dropPoints[1]->OnPlaceButtonPressed();
    EXPECT_EQ(rig.msgText->text, "PICK THE CORRECT BAG");
    EXPECT_TRUE(rig.hands->isHolding);
    EXPECT_FALSE(rig.dropPoints[1]->completed);
    EXPECT_EQ(rig.gm->droppedObjectsCount, 0);
    EXPECT_TRUE(rig.bags[0]->isMissionObject);
}

TEST_F(BoardingTest, PlacingABagParentsItAtItsPointAndFreesTheHands) {
    Load(0);
    rig.PlaceBag(1);
    auto* bag = rig.bags[1];
    EXPECT_EQ(bag->transform().parent(), &rig.dropPoints[1]->transform());
    EXPECT_FALSE(rig.hands->isHolding);
    EXPECT_FALSE(bag->isMissionObject);
    EXPECT_TRUE(rig.dropPoints[1]->completed);
    // A finished point switches its collider off, so walking into it again cannot offer the
    // button.
    EXPECT_FALSE(rig.dropPoints[1]->dropCollider->enabled());
    EXPECT_FALSE(rig.placeButton->gameObject().activeSelf());
    EXPECT_EQ(rig.msgText->text, "1 BAG PLACED SUCCESSFULLY.");
    // The 1 in the name is the bag's index, while 1/3 is how many have been placed so far. The two
    // agree here by chance; the full-order test below logs the same bag as 3/3.
    EXPECT_TRUE(logs.Has("Mission bag dropped: missionObjects1 (1/3)"));
    // A second press at the finished point changes nothing.
    rig.dropPoints[1]->OnPlaceButtonPressed();
    EXPECT_EQ(rig.gm->droppedObjectsCount, 1);
}

TEST_F(BoardingTest, DropPointsIgnoreThePlayerOutsideTheBoardingStage) {
    Load(-1);
    // Point 0 with bag 0 is the pair that shows the button in stage 0, so the stage is what
    // differs here.
    rig.StandInDropPoint(0, 0);
    EXPECT_FALSE(rig.placeButton->gameObject().activeSelf());
    rig.dropPoints[0]->OnPlaceButtonPressed();
    EXPECT_EQ(rig.gm->droppedObjectsCount, 0);
}

// ---- the whole order: bags, compartments, door ----

TEST_F(BoardingTest, BagsThenCompartmentsThenDoorCompleteTheMission) {
    Load(0);
    auto& gm = *rig.gm;
    // Asks the manager about the compartments in index order and then about the cabin door, so the
    // fourth value is the door. Comparing the whole list also catches something that became
    // closable too early.
    auto canClose = [&] {
        std::vector<bool> v;
        for (auto* c : rig.compartments) v.push_back(gm.CanCloseObject(*c));
        v.push_back(gm.CanCloseObject(*rig.door));
        return v;
    };
    using V = std::vector<bool>;
    EXPECT_EQ(canClose(), (V{false, false, false, false}));
    EXPECT_FALSE(gm.CanCloseObject(nullptr));
    EXPECT_FALSE(gm.CanCloseObject(*rig.bags[0])) << "not a door of the mission";

    // Places 0 and 2 before 1, so the count matters and not the order. Two of three bags must not
    // unlock anything.
    rig.PlaceBag(0);
    rig.PlaceBag(2);
    EXPECT_EQ(rig.msgText->text, "2 BAG PLACED SUCCESSFULLY.");
    EXPECT_EQ(canClose(), (V{false, false, false, false}));
    EXPECT_FALSE(rig.compartments[0]->isClosable);

    rig.PlaceBag(1);
    EXPECT_TRUE(logs.Has("Mission bag dropped: missionObjects1 (3/3)"));
    EXPECT_EQ(rig.msgText->text, "BAGS SUCCESSFULLY PLACED. NOW, CLOSE THE COMPARTMENTS.");
    EXPECT_TRUE(gm.AllBagsDropped());
    EXPECT_TRUE(gm.CanCloseCompartments());
    EXPECT_TRUE(rig.tickUi[0]->activeSelf());
    EXPECT_TRUE(rig.bar->isAnimating) << "the bar ticks and slides";
    for (auto* c : rig.compartments) {
        EXPECT_TRUE(c->isClosable);
        EXPECT_TRUE(BoardingRig::Outlined(*c));
        EXPECT_TRUE(BoardingRig::Marker(*c));
    }
    EXPECT_FALSE(rig.door->isClosable);
    EXPECT_EQ(canClose(), (V{true, true, true, false}));

    // Starts with the middle compartment. It loses its marker and drops out of the closable list
    // while its neighbours keep theirs, which is why the list then reads true, false, true, false.
    rig.CloseDoor(*rig.compartments[1]);
    EXPECT_EQ(rig.msgText->text, "1 COMPARTMENT SUCCESSFULLY CLOSED.");
    EXPECT_TRUE(logs.Has("Compartment closed: compartmentDoors1 (1/3)"));
    EXPECT_FALSE(BoardingRig::Marker(*rig.compartments[1]));
    EXPECT_TRUE(BoardingRig::Marker(*rig.compartments[0]));
    EXPECT_EQ(canClose(), (V{true, false, true, false}));

    rig.CloseDoor(*rig.compartments[0]);
    rig.CloseDoor(*rig.compartments[2]);
    EXPECT_EQ(rig.msgText->text, "ALL COMPARTMENTS SUCCESSFULLY CLOSED. NOW, CLOSE THE DOOR.");
    EXPECT_TRUE(gm.AllCompartmentsClosed());
    EXPECT_TRUE(rig.tickUi[1]->activeSelf());
    EXPECT_TRUE(rig.door->isClosable);
    EXPECT_TRUE(BoardingRig::Outlined(*rig.door));
    EXPECT_TRUE(BoardingRig::Marker(*rig.door));
    // The chain has moved on: the compartments are closed and no longer accepted, and the cabin
    // door is the one remaining target.
    EXPECT_EQ(canClose(), (V{false, false, false, true}));
    EXPECT_EQ(Stage(), 0) << "nothing is written before the door";
    EXPECT_FALSE(rig.levelComplete->activeSelf());

    // Waits past the 2.5 seconds of the last message, so the bar is hidden again before the door
    // brings up its own.
    RunFor(2.6f);
    EXPECT_FALSE(rig.msgBar->activeSelf());

    rig.CloseDoor(*rig.door);
    EXPECT_EQ(rig.msgText->text, "DOOR SUCCESSFULLY CLOSED. MISSION COMPLETE.");
    EXPECT_TRUE(rig.tickUi[2]->activeSelf());
    EXPECT_FALSE(BoardingRig::Marker(*rig.door));
    EXPECT_EQ(Stage(), 1);
    EXPECT_TRUE(rig.levelComplete->activeSelf());
    // The stage is already 1 and the door is shut, so the manager must not offer it again.
    EXPECT_FALSE(gm.CanCloseObject(*rig.door)) << "a closed door is never a close target again";
}

TEST_F(BoardingTest, SecondManagerDestroysItselfAndTheOverrideWritesTheStage) {
    Load(0);
    EXPECT_TRUE(logs.Has("===== GAMEPLAY AWAKE 1 ====="));
    EXPECT_TRUE(logs.Has("===== GAMEPLAY AWAKE 2 ====="));
    // The duplicate is wired to the same ticks; on its way out it must not reset them.
    rig.tickUi[0]->SetActive(true);
    auto& other = engine::GameObject::Create("OtherManager");
    auto& second = other.AddComponent<game::GameplayManager>();
    second.objectiveBarTickUi = rig.gm->objectiveBarTickUi;
    // Gives the duplicate a frame in which its start would have run. The instance must still be
    // the first manager, and the second awake line must still have been logged once.
    Frames(1);
    EXPECT_EQ(game::GameplayManager::instance.get(), rig.gm);
    EXPECT_EQ(logs.Count("===== GAMEPLAY AWAKE 2 ====="), 1u);
    EXPECT_TRUE(rig.tickUi[0]->activeSelf()) << "the duplicate's scene start did not run";

    // The testing override takes effect when a manager is created.
    rt.LoadSceneNow("Override", [](engine::Scene&) {
        auto& gm = engine::GameObject::Create("GameplayManager").AddComponent<game::GameplayManager>();
        // Set inside the builder, before Awake reads them. The saved stage was 0, so reading 3
        // without stepping a frame shows that creating the manager is enough to write it.
        gm.inTetsing = true;
        gm.testingLevelNumber = 3;
    });
    EXPECT_EQ(Stage(), 3);
}

TEST_F(BoardingTest, PauseResumeAndPanelsUseTheTimeScale) {
    Load(0);
    // The rig builds no pause panel, so the test adds one, hidden, to see it open and close.
    auto& pause = engine::GameObject::Create("pauseUi");
    pause.SetActive(false);
    rig.gm->pauseUi = &pause;
    rig.gm->PauseGame();
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(pause.activeSelf());
    rig.gm->ShowMessage("frozen");
    RunFor(0.f);
    rt.RunFrames(300);  // game time stands still: the message stays
    EXPECT_TRUE(rig.msgBar->activeSelf());
    rig.gm->ResumeGame();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(pause.activeSelf());
}

TEST_F(BoardingTest, ADoorThatCannotBeClosedYetIsNeverAPickTarget) {
    using game::MissionHookRegistry;
    using game::TargetAnswer;
    Load(0);
    // Bags still out: neither the bins nor the cabin door may be targeted,
    // and without the fix they came up as pick targets (no rigid body).
    EXPECT_EQ(MissionHookRegistry::Targeting(*rig.compartments[0]), TargetAnswer::Cleared);
    EXPECT_EQ(MissionHookRegistry::Targeting(*rig.door), TargetAnswer::Cleared);
    // Placing the last bag unlocks the compartments, so their answer changes from Cleared to
    // CloseTarget while the door's stays as it was.
    for (int i = 0; i < BoardingRig::kBags; ++i) rig.PlaceBag(i);
    EXPECT_EQ(MissionHookRegistry::Targeting(*rig.compartments[0]), TargetAnswer::CloseTarget);
    EXPECT_EQ(MissionHookRegistry::Targeting(*rig.door), TargetAnswer::Cleared) << "bins still open";

    Load(1);  // after boarding the doors are shut and stay untargetable
    EXPECT_EQ(MissionHookRegistry::Targeting(*rig.compartments[0]), TargetAnswer::Cleared);
    EXPECT_EQ(MissionHookRegistry::Targeting(*rig.door), TargetAnswer::Cleared);
}

TEST_F(BoardingTest, ABinClosedInAnotherMissionLeavesTheBoardingChainAlone) {
    Load(3);
    // The closing itself still happens in stage 3. What must not follow is the boarding count, its
    // log line or a change of the saved stage.
    rig.CloseDoor(*rig.compartments[0]);
    EXPECT_EQ(rig.gm->closedCompartmentsCount, 0);
    EXPECT_FALSE(logs.Has("Compartment closed: "));
    EXPECT_EQ(Stage(), 3);
}

}  // namespace
