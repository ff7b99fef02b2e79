// The guide: typed lines on the game clock, sets that cannot be cut short,
// which set a claim starts, her first-run text, and deliveries to her.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/interaction/ObjectArrayStateManager.h"
#include "game/interaction/PersistentEnableState.h"
#include "game/interaction/PickableObject.h"
#include "game/interaction/TapToUIInteract.h"
#include "game/pranks/ElsaDialogueManager.h"
#include "game/pranks/ElsaTriggerHandler.h"
#include "game/pranks/EventGame.h"
#include "game/pranks/ObjectiveDisplay.h"
#include "game/pranks/TaskController.h"
#include "game/state/MG_GameHandler.h"
#include "game/state/MG_UIManager.h"
#include "game/state/PreferenceManager.h"
#include "support/GameFixture.h"

using engine::GameObject;
using game::ElsaDialogueManager;
using game::PreferenceManager;

namespace {

// Steps a guide with made-up dialogue sets along the game clock and checks what she says, when she
// says it and which set comes next. Guide() builds her and has every set write its name to a
// shared list when it starts, so the tests can compare whole sequences of starts. RunTo moves the
// clock to a moment measured from a noted start. Later tests add the objective row, whose claims
// and next-task button choose a set, then saved text across two launches, and a trigger that takes
// a delivered rat.
class GuideTest : public testsupport::GameFixture {
protected:
    // A character takes 0.03 s, which is six of these steps, so the checks can look just before
    // and just after a change.
    GuideTest() { dt = 0.005f; }

    // The guide with the named sets; every set start is written to `started`.
    ElsaDialogueManager& Guide(const std::vector<std::pair<std::string, std::vector<std::string>>>& sets) {
        auto& m = GameObject::Create("elsaManager").AddComponent<ElsaDialogueManager>();
        m.dialogueText = &GameObject::Create("dialogueText").AddComponent<engine::Text>();
        for (auto& [name, lines] : sets) {
            // The reference points into the vector and is used up within this pass, before the
            // next emplace_back may move the elements.
            auto& set = m.dialogueSets.emplace_back();
            set.dialogueName = name;
            set.dialogues = lines;
            // The name is captured as a copy because the list of sets is often a temporary that is
            // gone by the time the listener fires.
            set.onDialogueStart.AddListener([this, n = name] { started.push_back(n); });
        }
        return m;
    }
    // Runs until `seconds` of game time have passed since `from`.
    void RunTo(double from, double seconds) {
        while (rt.clock.time < from + seconds - 1e-9) rt.Step(dt);
    }
    // Names in the order the sets really began. A request that is still waiting, or was replaced
    // while it waited, does not appear here.
    std::vector<std::string> started;
};

TEST_F(GuideTest, FortyCharactersTakeOnePointTwoSecondsThenTheLinePauses) {
    const std::string forty = "Bananas first, questions later, monkey!";
    ASSERT_EQ(forty.size(), 39u);
    // The added mark makes it 40 characters, and 40 x 0.03 s gives the 1.2 s of typing.
    const std::string line1 = forty + "!";
    auto& guide = Guide({{"intro", {line1, "Bye."}}});
    int ended = 0;
    guide.OnAnyDialogueEnd.AddListener([&ended] { ++ended; });
    Frames(1);
    const double t0 = rt.clock.time;
    guide.StartDialogue("intro");
    EXPECT_TRUE(guide.dialogueActive());
    RunTo(t0, 0.6);
    // The first character appears at once and one more follows every 0.03 s, so after 0.6 s there
    // are 1 + 20 = 21.
    EXPECT_EQ(guide.dialogueText->text, line1.substr(0, 21));
    RunTo(t0, 1.19);
    EXPECT_TRUE(guide.isTyping());
    RunTo(t0, 1.201);
    EXPECT_FALSE(guide.isTyping());
    EXPECT_EQ(guide.dialogueText->text, line1);
    // Once typed, the line is also saved as her current task text; the end of the set empties that
    // again, as checked further down.
    EXPECT_EQ(PreferenceManager::GetElsaTaskText(), line1);
    RunTo(t0, 2.69);
    EXPECT_EQ(guide.dialogueText->text, line1);
    // Typing ends at 1.2 s and the pause lasts 1.5 s, so the second line begins at 2.7 s, again
    // with its first character at once.
    RunTo(t0, 2.701);
    EXPECT_EQ(guide.dialogueText->text, "B");
    // The second line has four characters: 0.12 s of typing and its own 1.5 s pause after the 2.7
    // s, plus 0.01 s of margin.
    RunTo(t0, 2.7 + 0.12 + 1.5 + 0.01);
    EXPECT_FALSE(guide.dialogueActive());
    EXPECT_EQ(guide.dialogueText->text, "Bye.");  // the last line stays on screen
    EXPECT_EQ(PreferenceManager::GetElsaTaskText(), "");
    EXPECT_EQ(started, std::vector<std::string>{"intro"});
    EXPECT_EQ(ended, 1);

    EXPECT_FALSE(guide.StartDialogue("nobody"));
    EXPECT_TRUE(logs.Has("⚠️ Dialogue set not found: nobody"));
}

// A set asked for while another types is not lost (the player would be left
// reading the last task's words) and does not cut the playing one short.
TEST_F(GuideTest, ARequestWhileASetPlaysStartsWhenItEnds) {
    auto& guide =
        Guide({{"thanks", {"Thanks!", "Claim your reward."}}, {"old", {"x"}}, {"next", {"Find my hat."}}});
    Frames(1);
    const double t0 = rt.clock.time;
    ASSERT_TRUE(guide.StartDialogue("thanks"));
    RunTo(t0, 0.1);
    // True means the request was accepted, not that the set has started; the list of starts still
    // holds one name until the playing set ends.
    EXPECT_TRUE(guide.StartDialogue("old"));
    EXPECT_TRUE(guide.StartDialogue("next"));  // the latest waiting request is the one kept
    // An unknown name is refused even while a set plays, and it does not push out the waiting one:
    // "next" still starts below.
    EXPECT_FALSE(guide.StartDialogue("nobody"));
    // "Thanks!" 7 x 0.03 + 1.5, "Claim your reward." 18 x 0.03 + 1.5: 3.75 s in all.
    RunTo(t0, 3.74);
    EXPECT_EQ(guide.dialogueText->text, "Claim your reward.");
    EXPECT_EQ(started, std::vector<std::string>{"thanks"});
    RunTo(t0, 3.76);
    EXPECT_EQ(started, (std::vector<std::string>{"thanks", "next"}));
    // Twelve characters at 0.03 s, with a little margin for the moment at which the waiting set
    // took over.
    RunTo(t0, 3.76 + 12 * 0.03 + 0.05);
    EXPECT_EQ(guide.dialogueText->text, "Find my hat.");
    EXPECT_EQ(PreferenceManager::GetElsaTaskText(), "Find my hat.");
    // Past the last line's 1.5 s pause. The replaced request is not taken up afterwards, so the
    // guide falls silent here.
    RunTo(t0, 3.76 + 0.36 + 1.6);
    EXPECT_FALSE(guide.dialogueActive());
    EXPECT_EQ(started, (std::vector<std::string>{"thanks", "next"}));
}

TEST_F(GuideTest, AClaimStartsTheGuidesNextSet) {
    struct Case {
        int claimed;
        bool withSet5;
        bool busy;  // a set still plays when the next-task button is pressed
        const char* expected;
    };
    // Tasks 0 and 3 start the set named at their own index. Task 4 prefers s5 and falls back to s4
    // if the guide has no s5, while 5 and 6 lead to the sets named 8th and 10th.
    const Case cases[] = {
        {0, true, false, "s0"},  {3, true, false, "s3"},  {4, true, false, "s5"},
        {4, false, false, "s4"}, {5, true, false, "8th"}, {6, true, false, "10th"},
        {7, true, false, "10th"},  // 7 is clamped to 6
        // Waiting behind a playing set, a pair still asks for one set only.
        {4, true, true, "s5"},   {4, false, true, "s4"},  {5, true, true, "8th"},
    };
    for (const Case& c : cases) {
        // Each case begins with empty preferences, a new runtime and an empty list, so a claim
        // saved by the case before cannot steer this one.
        engine::Prefs::DeleteAll();
        engine::Runtime run;
        started.clear();
        std::vector<std::pair<std::string, std::vector<std::string>>> sets{
            {"8th", {"x"}}, {"10th", {"x"}}, {"thanks", {"x"}}};
        for (int i = 0; i < 7; ++i)
            if (i != 5 || c.withSet5) sets.push_back({"s" + std::to_string(i), {"x"}});
        auto& guide = Guide(sets);
        auto& row = GameObject::Create("objectiveDisplay").AddComponent<game::ObjectiveDisplay>();
        for (int i = 0; i < 8; ++i) {
            row.lockedKeyBtns.emplace_back(&GameObject::Create("locked"));
            row.keyBtns.emplace_back(&GameObject::Create("key"));
            row.claimedKeyBtns.emplace_back(&GameObject::Create("claimed"));
        }
        // The row names s5 even in the cases where the guide was not given that set. It is this
        // mismatch that makes the fallback to s4 necessary.
        for (int i = 0; i < 7; ++i) row.elsaStrings.push_back("s" + std::to_string(i));
        row.elsaManager = &guide;
        run.RunFrames(1);
        if (c.busy) guide.StartDialogue("thanks");
        row.ClaimThings(c.claimed);
        row.StartNextTask();
        // A set with one character lasts 0.03 + 1.5 = 1.53 s. Two in a row need about 3.1 s, so 4
        // s is enough for the busy cases and would also reveal an extra set starting behind them.
        run.RunFrames(int(4.f / dt), dt);
        std::vector<std::string> expected{c.expected};
        if (c.busy) expected.insert(expected.begin(), "thanks");
        EXPECT_EQ(started, expected) << "task " << c.claimed << (c.busy ? " behind a playing set" : "");
    }
}

TEST_F(GuideTest, TheNextTaskButtonHandsOutTheRewardAndQueuesBehindAPlayingSet) {
    auto& ui = GameObject::Create("MG_UIManager").AddComponent<game::MG_UIManager>();
    ui.taskText = &GameObject::Create("taskText").AddComponent<engine::Text>();
    ui.taskTextString = {"t0", "t1", "t2", "t3"};
    auto& claim = GameObject::Create("claimBtn").AddComponent<game::TapToUIInteract>();
    ui.claimBtn = &claim;
    auto& guide = Guide({{"s0", {"Hello there, monkey."}}, {"s1", {"x"}}});
    auto& row = GameObject::Create("objectiveDisplay").AddComponent<game::ObjectiveDisplay>();
    for (int i = 0; i < 2; ++i) {
        row.lockedKeyBtns.emplace_back(&GameObject::Create("locked"));
        row.keyBtns.emplace_back(&GameObject::Create("key"));
        row.claimedKeyBtns.emplace_back(&GameObject::Create("claimed"));
    }
    auto& reward = GameObject::Create("rewardHolder");
    GameObject::Create("reward", &reward.transform()).SetActive(false);
    // With child set, it is the object under the holder that is switched on, and the key records
    // this as 1. The reward therefore starts hidden below an active holder.
    auto& rewardState = reward.AddComponent<game::PersistentEnableState>();
    rewardState.preferenceKey = "Reward0";
    rewardState.child = true;
    // The second task has no reward, so the second press of the button also has to get past an
    // empty slot.
    row.objectsToBePicked = {&reward, nullptr};
    row.elsaStrings = {"s0", "s1"};
    row.elsaManager = &guide;
    row.resumeBtn = &GameObject::Create("resumeBtn");
    row.resumeBtn->SetActive(false);
    // The saved index is 1, and the button moves it on by one: the text becomes t2 and 2 is saved.
    PreferenceManager::SetTaskTextIndex(1);
    Frames(1);

    row.ClaimTask(0);
    row.StartNextTask();
    EXPECT_TRUE(reward.transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_EQ(engine::Prefs::GetInt("Reward0"), 1);
    EXPECT_TRUE(row.resumeBtn->activeSelf());
    EXPECT_EQ(ui.taskText->text, "t2");
    EXPECT_EQ(PreferenceManager::GetTaskTextIndex(), 2);
    EXPECT_FALSE(claim.enabled());
    // The rest of the test depends on this set still playing; otherwise the second press would
    // start s1 directly and no waiting would be tested.
    ASSERT_TRUE(guide.dialogueActive());

    row.UnlockTask(1);
    row.ClaimTask(1);
    row.StartNextTask();
    EXPECT_EQ(started, std::vector<std::string>{"s0"});
    // Twenty characters take 0.6 s and the pause 1.5 s, 2.1 s together, so by 2.2 s the waiting
    // set has started.
    Frames(int(2.2f / dt));  // "Hello there, monkey." typed and its pause
    EXPECT_EQ(started, (std::vector<std::string>{"s0", "s1"}));
    row.ResumeBtnClk();
    EXPECT_FALSE(row.resumeBtn->activeSelf());
    EXPECT_TRUE(logs.Has("[InGameTimerAd] Countdown complete. Showing interstitial ad."));

    // Names the row does not have are skipped, not read past the end.
    row.elsaStrings.clear();
    row.StartNextTask();
    row.ClaimThings(1);
    // Covers what is left of the 1.53 s of s1 as well, so a set that had been left waiting would
    // have started by now.
    Frames(int(2.f / dt));
    EXPECT_EQ(started, (std::vector<std::string>{"s0", "s1"}));
}

TEST_F(GuideTest, HerFirstRunTextShowsThoughTheShellMarkedTheInstallFirst) {
    // Builds the interface and the game handler before the guide, for both launches. By the end of
    // the first frame the install no longer counts as new, yet the guide must still find out that
    // she has not spoken before.
    auto shell = [] {
        auto& ui = GameObject::Create("MG_UIManager").AddComponent<game::MG_UIManager>();
        ui.elsataskTextString = {"Welcome, monkey!", "Free the parrot."};
        GameObject::Create("MG_GameHandler").AddComponent<game::MG_GameHandler>();
    };
    {
        engine::Runtime first;
        shell();
        auto& guide = Guide({});
        first.RunFrames(1);
        EXPECT_FALSE(PreferenceManager::IsFirstInstall());
        EXPECT_EQ(guide.dialogueText->text, "Welcome, monkey!");
        EXPECT_TRUE(logs.Has("✅ First time setup: saved and set Elsa dialogue."));
        // Stands in for progress in the first run. The second launch has to show this saved line
        // and not fall back to the welcome text.
        PreferenceManager::SetElsaTaskText("Now find me a rat.");
    }
    Relaunch();
    engine::Runtime second;
    logs.Clear();
    shell();
    auto& guide = Guide({});
    second.RunFrames(1);
    EXPECT_EQ(guide.dialogueText->text, "Now find me a rat.");
    EXPECT_TRUE(logs.Has("📜 Loaded saved Elsa dialogue text: Now find me a rat."));
    EXPECT_FALSE(logs.Has("✅ First time setup: saved and set Elsa dialogue."));
}

TEST_F(GuideTest, AHeldRatIsDeliveredOnceWhenLetGoInsideTheGuidesTrigger) {
    // Back to ordinary frames, since no typing is timed in this test.
    dt = 1.f / 60.f;
    auto& ui = GameObject::Create("MG_UIManager").AddComponent<game::MG_UIManager>();
    auto& claim = GameObject::Create("claimBtn").AddComponent<game::TapToUIInteract>();
    claim.SetEnabled(false);
    ui.claimBtn = &claim;
    auto& steps = GameObject::Create("tasks").AddComponent<game::TaskController>();
    auto& row = GameObject::Create("objectiveDisplay").AddComponent<game::ObjectiveDisplay>();
    // Eight empty slots give the unlock an index to land on without any button objects behind
    // them.
    row.lockedKeyBtns.resize(8);
    auto& trigger = GameObject::Create("TriggerElsa");
    auto& box = trigger.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = glm::vec3(2.f);
    trigger.AddComponent<game::ElsaTriggerHandler>();
    auto& rat = GameObject::Create("Rat");
    // Rat and trigger both sit at the origin, so they overlap from the start. Without gravity the
    // rat stays there, and letting go is the one thing that changes between the two runs of ten
    // frames.
    rat.AddComponent<engine::Rigidbody>().useGravity = false;
    rat.AddComponent<engine::BoxCollider>().size = glm::vec3(0.2f);
    auto& pickable = rat.AddComponent<game::PickableObject>();
    pickable.isPicked = true;
    auto& items = GameObject::Create("objectArrayStateManager").AddComponent<game::ObjectArrayStateManager>();
    items.objects = {&rat, nullptr};
    Frames(10);
    EXPECT_TRUE(rat.activeSelf());
    EXPECT_EQ(steps.currentTaskIndex(), 0);

    pickable.isPicked = false;
    Frames(10);
    // The index is exactly 1 after ten frames with the rat let go in the trigger, so one delivery
    // does not count again frame after frame.
    EXPECT_EQ(steps.currentTaskIndex(), 1);
    EXPECT_TRUE(PreferenceManager::GetUnlockState(2));
    EXPECT_TRUE(claim.enabled());
    EXPECT_FALSE(items.objects[0]);  // gone for good
    // Both slots are saved as 0, the delivered rat's and the one that was empty from the
    // beginning.
    EXPECT_EQ(engine::Prefs::GetString("ObjectArrayStates"), "0,0");
}

TEST_F(GuideTest, EventGameTurnsEnableAndDisableIntoEvents) {
    auto& go = GameObject::Create("eventGame");
    auto& events = go.AddComponent<game::EventGame>();
    // Shared: the object outlives the test body and fires once more when it goes.
    auto seen = std::make_shared<std::string>();
    // The listeners join after the component was added, so the string begins with the D of the
    // first SetActive(false).
    events.OnEnableEvent.AddListener([seen] { *seen += "E"; });
    events.OnDisableEvent.AddListener([seen] { *seen += "D"; });
    go.SetActive(false);
    go.SetActive(true);
    events.StartNextActivity();
    events.EndNextActivity();
    // Off and on again give D and E; the two activity calls together add two more D and no E.
    EXPECT_EQ(*seen, "DEDD");
}

}  // namespace
