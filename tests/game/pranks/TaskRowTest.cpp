// The sandbox's task row: the key buttons' looks across restarts, claims
// (free, and through the rewarded ad), the step controller and the cage.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/anim/Tween.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/ads/MG_AdController.h"
#include "game/interaction/DoorState.h"
#include "game/interaction/PersistentEnableState.h"
#include "game/interaction/TapToUIInteract.h"
#include "game/pranks/ObjectiveDisplay.h"
#include "game/pranks/TaskController.h"
#include "game/state/MG_GameHandler.h"
#include "game/state/MG_UIManager.h"
#include "game/state/PreferenceManager.h"
#include "tests/game/ads/AdControllerFixture.h"

using engine::GameObject;
using game::ObjectiveDisplay;
using game::PreferenceManager;
using game::TaskController;

namespace {

// An objectives row of eight tasks; Looks() reads it as one letter per task:
// L locked, K claimable (key), C claimed, ? anything else (none or several).
struct Row {
    // Plain pointers to objects created through the engine. Row owns none of them and can be
    // returned and copied freely.
    ObjectiveDisplay* display = nullptr;
    GameObject* nextTaskBtn = nullptr;
    engine::Text* objectiveText = nullptr;

    // Fills parallel lists: index i in the locked, key, claimed and text lists belongs to task i.
    // Call it before running the first frame, in which the display reads the stored flags and sets
    // the looks.
    static Row Make(int tasks = 8) {
        Row r;
        auto& go = GameObject::Create("objectiveDisplay");
        r.display = &go.AddComponent<ObjectiveDisplay>();
        for (int i = 0; i < tasks; ++i) {
            const std::string n = std::to_string(i);
            r.display->lockedKeyBtns.emplace_back(&GameObject::Create("locked" + n));
            r.display->keyBtns.emplace_back(&GameObject::Create("key" + n));
            r.display->claimedKeyBtns.emplace_back(&GameObject::Create("claimed" + n));
            r.display->displayTextString.push_back("objective " + n);
        }
        r.objectiveText = &GameObject::Create("objectiveText").AddComponent<engine::Text>();
        r.display->objectiveText = r.objectiveText;
        r.nextTaskBtn = &GameObject::Create("nextTaskBtn");
        auto& state = r.nextTaskBtn->AddComponent<game::PersistentEnableState>();
        // The key under which the button's shown state is stored; the claim test reads it back
        // from prefs.
        state.preferenceKey = "NextTaskBtnState";
        r.display->nextTaskBtn = r.nextTaskBtn;
        return r;
    }

    std::string Looks() const {
        std::string s;
        for (int i = 0; i < display->taskCount(); ++i) {
            const bool l = display->lockedKeyBtns[size_t(i)]->activeSelf();
            const bool k = display->keyBtns[size_t(i)]->activeSelf();
            const bool c = display->claimedKeyBtns[size_t(i)]->activeSelf();
            // Adding the three bools counts the active buttons. A task with both its lock and its
            // key showing gives 2 and reads as ?, so a look that was not switched off cannot pass
            // as a valid one.
            s += (l + k + c != 1) ? '?' : l ? 'L' : k ? 'K' : 'C';
        }
        return s;
    }
};

class TaskRowTest : public adstest::AdsFixture {};

TEST_F(TaskRowTest, AnEmptyStoreMakesTaskZeroClaimableAndLocksTheRest) {
    Row row = Row::Make();
    Frames(1);
    EXPECT_EQ(row.Looks(), "KLLLLLLL");
    // Task 0 gets its unlock flag written on an empty store, while the locked tasks get no key at
    // all.
    EXPECT_EQ(engine::Prefs::GetInt("UnlockState_0"), 1);
    EXPECT_FALSE(engine::Prefs::HasKey("UnlockState_1"));
    EXPECT_EQ(ObjectiveDisplay::Instance.get(), row.display);
}

TEST_F(TaskRowTest, AfterARestartOnlyTheFirstUnlockedUnclaimedTaskIsClaimable) {
    {
        Row row = Row::Make();
        Frames(1);
        row.display->ClaimTask(0);
        row.display->UnlockTask(1);
        row.display->ClaimTask(1);  // no ad network here: granted at once
        row.display->UnlockTask(2);
        row.display->UnlockTask(3);
        // During the session both unlocked tasks show a key. The restart below treats them
        // differently.
        EXPECT_EQ(row.Looks(), "CCKKLLLL");
        engine::Prefs::Save();
    }
    // A stored flag counts only when it reads exactly 1.
    engine::Prefs::SetInt("UnlockState_5", 2);
    engine::Prefs::Save();
    Relaunch();
    // The restarted game runs in its own Runtime, so frames have to be advanced through next and
    // not through the fixture's Frames.
    engine::Runtime next;
    Row row = Row::Make();
    next.RunFrames(1);
    // Tasks 2 and 3 both have a stored unlock flag of 1, but only 2, the first one not yet
    // claimed, comes back as a key. Task 5 holds a 2 and stays locked.
    EXPECT_EQ(row.Looks(), "CCKLLLLL");
    row.display->ClaimTask(2);
    // Claiming 2 does not bring up the key of task 3 by itself, although its flag is stored.
    EXPECT_EQ(row.Looks(), "CCCLLLLL");
    // A claim clears the unlock flag as it sets the claim flag.
    EXPECT_EQ(engine::Prefs::GetInt("UnlockState_2"), 0);
    EXPECT_EQ(engine::Prefs::GetInt("ClaimState_2"), 1);
}

TEST_F(TaskRowTest, BadTaskNumbersAreReportedAndChangeNothing) {
    Row row = Row::Make();
    Frames(1);
    // 8 is one past the last of eight tasks, 9 lies further out and -1 is below the range. None
    // may touch a look or create a pref key.
    for (int bad : {9, 8, -1}) {
        row.display->ClaimThings(bad);
        EXPECT_TRUE(logs.Has("❌ Invalid task index: " + std::to_string(bad))) << bad;
        row.display->UnlockTask(bad);
    }
    EXPECT_EQ(row.Looks(), "KLLLLLLL");
    EXPECT_FALSE(engine::Prefs::HasKey("ClaimState_8"));
    EXPECT_FALSE(engine::Prefs::HasKey("UnlockState_8"));

    // A row whose arrays were never filled in says so instead of claiming.
    auto& bare = GameObject::Create("bare").AddComponent<ObjectiveDisplay>();
    // Only the key list has an entry, so index 0 is valid there but has no partner in the locked
    // and claimed lists.
    bare.keyBtns.emplace_back(&GameObject::Create("lonelyKey"));
    bare.ClaimThings(0);
    EXPECT_TRUE(logs.Has("❌ One or more button arrays are NULL! Check Inspector!"));
    EXPECT_FALSE(PreferenceManager::GetClaimState(0));
}

TEST_F(TaskRowTest, AClaimShowsItsTextAndNextButtonAndMovesTheStepsOn) {
    auto& steps = GameObject::Create("tasks").AddComponent<TaskController>();
    steps.tasks.resize(3);
    for (int i = 0; i < 3; ++i) steps.tasks[size_t(i)].taskObject = &GameObject::Create("step" + std::to_string(i));
    Row row = Row::Make();
    // The tween sits on a child of the next button and carries the id the display looks for, so
    // showing the button has to play it. It lasts 0.3 s, and the 0.4 s run below lets it reach
    // full scale.
    auto& tweenGo = GameObject::Create("nextTaskBtnArt", &row.nextTaskBtn->transform());
    auto& tween = tweenGo.AddComponent<engine::Tween>();
    tween.AddScale(row.display->nextTaskTweenId, glm::vec3(0.f), glm::vec3(1.f), 0.3f);
    auto& confetti = GameObject::Create("confetti");
    // The null entry checks that clearing the confetti copes with an empty slot in the list.
    row.display->confettiParticle = {&confetti, nullptr};
    Frames(1);
    EXPECT_EQ(steps.currentTaskIndex(), 0);
    EXPECT_TRUE(steps.tasks[0].taskObject->activeSelf());
    EXPECT_FALSE(steps.tasks[1].taskObject->activeSelf());

    row.display->ClaimTask(0);
    EXPECT_EQ(row.objectiveText->text, "objective 0");
    EXPECT_TRUE(row.nextTaskBtn->activeSelf());
    EXPECT_EQ(engine::Prefs::GetInt("NextTaskBtnState"), 1);
    EXPECT_EQ(steps.currentTaskIndex(), 1);
    EXPECT_FALSE(steps.tasks[0].taskObject->activeSelf());
    EXPECT_TRUE(steps.tasks[1].taskObject->activeSelf());
    RunFor(0.4f);
    EXPECT_FLOAT_EQ(tweenGo.transform().localScale.x, 1.f);
    // The scene shows the claim's confetti; the row puts it away 1.5 s after the claim.
    confetti.SetActive(true);
    // With the 0.4 s already run this makes 1.6 s since the claim, just past the 1.5 s after which
    // the confetti is put away.
    RunFor(1.2f);
    EXPECT_FALSE(confetti.activeSelf());

    // A second claim of the same task only refreshes its look.
    row.display->UnlockTask(0);
    // Unlocking a claimed task brings its key back on screen but leaves the claim flag stored.
    // That flag is what keeps the next claim from moving the step index a second time.
    EXPECT_EQ(row.Looks(), "KLLLLLLL");
    row.display->ClaimThings(0);
    EXPECT_TRUE(logs.Has("⚠ Task 0 already claimed. UI will just refresh."));
    EXPECT_EQ(row.Looks(), "CLLLLLLL");
    EXPECT_EQ(steps.currentTaskIndex(), 1);
}

TEST_F(TaskRowTest, TheStepIndexSurvivesARestartAndGrowsPastTheLastStep) {
    // Counts start events across both sessions: 1 from the first frame, 2 from NextTask, and 3
    // when the restarted controller starts step 1 again.
    int started = 0;
    // Used once per session, so that both controllers have the same two steps and report to the
    // same counter.
    auto make = [&started] {
        auto& steps = GameObject::Create("tasks").AddComponent<TaskController>();
        steps.tasks.resize(2);
        for (int i = 0; i < 2; ++i) {
            steps.tasks[size_t(i)].taskObject = &GameObject::Create("step" + std::to_string(i));
            steps.tasks[size_t(i)].onTaskStart.AddListener([&started] { ++started; });
        }
        return &steps;
    };
    auto* steps = make();
    Frames(1);
    EXPECT_EQ(steps->currentTaskIndex(), 0);
    EXPECT_TRUE(logs.Has("[TaskController] Calling onTaskStart for Task 0"));
    steps->NextTask();
    {
        Relaunch();
        engine::Runtime next;
        logs.Clear();
        auto* again = make();
        next.RunFrames(1);
        EXPECT_EQ(again->currentTaskIndex(), 1);
        EXPECT_TRUE(again->tasks[1].taskObject->activeSelf());
        EXPECT_FALSE(again->tasks[0].taskObject->activeSelf());
        EXPECT_EQ(started, 3);  // fired again on the restart, without a log line
        EXPECT_FALSE(logs.Has("[TaskController] Calling onTaskStart for Task 1"));
        again->NextTask();
        again->NextTask();
        // The index goes from 1 to 3 with only two steps in the list. It is stored unclamped, and
        // past the end no step object is active.
        EXPECT_EQ(engine::Prefs::GetInt(TaskController::PREF_KEY), 3);
        EXPECT_FALSE(again->tasks[1].taskObject->activeSelf());
        again->ResetTasks();
        // A reset removes the key instead of storing 0, and leaves the running controller at -1,
        // which stands for no current step.
        EXPECT_FALSE(engine::Prefs::HasKey(TaskController::PREF_KEY));
        EXPECT_EQ(again->currentTaskIndex(), -1);
    }
}

TEST_F(TaskRowTest, TheShellAndTheOpenedCageUnlockTasks) {
    auto& ui = GameObject::Create("MG_UIManager").AddComponent<game::MG_UIManager>();
    auto& claim = GameObject::Create("claimBtn").AddComponent<game::TapToUIInteract>();
    // The claim button is switched off here and the arrow further down, so that finding both on at
    // the end shows that opening the cage did it.
    claim.SetEnabled(false);
    ui.claimBtn = &claim;
    auto& handler = GameObject::Create("MG_GameHandler").AddComponent<game::MG_GameHandler>();
    handler.eleArrow = &GameObject::Create("eleArrow");
    auto& cage = GameObject::Create("cage");
    auto& door = GameObject::Create("door");
    auto& opener = GameObject::Create("cageController").AddComponent<game::DoorState>();
    opener.cage = &cage;
    opener.mainCageDoor = &door;
    Row row = Row::Make();
    Frames(1);
    handler.EnableArrow(false);

    ui.CallObjectiveCall(5);
    // 42 lies outside the eight tasks and must change nothing, while the call with 5 turns that
    // task's lock into a key.
    ui.CallObjectiveCall(42);
    EXPECT_EQ(row.Looks(), "KLLLLKLL");
    opener.PlayDoorAnim();
    // The checks at 1.4 s and 1.6 s bracket the moment the cage counts as open. Only then does
    // task 1 unlock, together with the claim button, the arrow and the hiding of the cage.
    RunFor(1.4f);
    EXPECT_EQ(row.Looks(), "KLLLLKLL");
    RunFor(0.2f);
    EXPECT_EQ(row.Looks(), "KKLLLKLL");
    EXPECT_TRUE(claim.enabled());
    EXPECT_TRUE(handler.eleArrow->activeSelf());
    EXPECT_FALSE(cage.activeSelf());
}

// The claims of tasks 1..7 go through the rewarded ad on the real controller.
class TaskClaimAdTest : public adstest::AdControllerFixture {};

// Claims task 2 twice. The ad closed without its reward must leave the key showing and nothing
// stored; the one watched to its reward turns the key into a claim.
TEST_F(TaskClaimAdTest, ARewardedClaimWaitsForTheRewardAndSendsItsEvent) {
    // The ad controller has to be running, and the analytics and MG_AdController objects in place,
    // before the claim; without an ad network a claim is granted at once and there would be no
    // wait to test.
    Start();
    Add<adstest::FakeAnalytics>("analytics");
    Add<game::MG_AdController>("MG_AdController");
    Row row = Row::Make();
    Frames(1);
    row.display->UnlockTask(2);

    row.display->ClaimTask(2);
    Frames(2);
    ASSERT_EQ(ShowingFormat(), "REWARDED");
    CloseAd(false);
    EXPECT_EQ(row.Looks(), "KLKLLLLL");
    EXPECT_FALSE(PreferenceManager::GetClaimState(2));

    // Leaves a gap after the closed ad so that the next rewarded one may show.
    RunFor(2.5f);
    row.display->ClaimTask(2);
    Frames(2);
    ASSERT_EQ(ShowingFormat(), "REWARDED");
    RunFor(2.2f);
    CloseAd(true);
    EXPECT_EQ(row.Looks(), "KLCLLLLL");
    EXPECT_TRUE(PreferenceManager::GetClaimState(2));
    // Exactly one event after two attempts: the refused claim must not have sent any.
    EXPECT_EQ(std::count(adstest::journal.begin(), adstest::journal.end(),
                         "CustomEvent(Gloves_Claimed_Watch_Video)"),
              1);

    // Task 0 is free: no ad, its own event.
    row.display->ClaimTask(0);
    // Checked straight after the claim with no frame in between, so the grant for task 0 happens
    // inside the call.
    EXPECT_EQ(ShowingFormat(), "none");
    EXPECT_EQ(row.Looks(), "CLCLLLLL");
    EXPECT_EQ(std::count(adstest::journal.begin(), adstest::journal.end(), "CustomEvent(Key_Claimed)"), 1);
}

}  // namespace
