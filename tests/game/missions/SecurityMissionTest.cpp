// The security check: passengers walking in and out, the scanner, the
// inspection and the clear / reject decisions, completion.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Outline.h"
#include "engine/render/WaypointMarker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/missions/GameplayManager.h"
#include "game/missions/ObjectiveBarController.h"
#include "game/missions/SecurityMissionManager.h"
#include "game/missions/SecurityNPC.h"
#include "game/missions/SecurityScanner.h"
#include "support/GameFixture.h"
#include "support/MissionFlowSupport.h"

namespace {

using engine::GameObject;
using game::SecurityMissionManager;
using game::SecurityNPC;

// Builds a whole checkpoint in code: queue, scanner, buttons, decision points and objective bar.
// Tests act through button clicks and scanner calls, then let game time run so that passengers can
// walk.
class SecurityTest : public testsupport::GameFixture {
protected:
    // Passengers queue 2 m from the inspection spot (1 s of walking at 2 m/s).
    // permitted: one entry per queue slot; nullopt leaves the slot empty.
    void Load(std::vector<std::optional<bool>> permitted, std::optional<int> stage = -1) {
        // The key is deleted when no stage is given, because a test may load more than once and a
        // stage left in the preferences would hide the fresh game case.
        if (stage)
            engine::Prefs::SetInt("Mission", *stage);
        else
            engine::Prefs::DeleteKey("Mission");
        rt.LoadSceneNow("GameScene", [this, permitted](engine::Scene&) { Build(permitted); });
        Frames(1);
    }

    void Build(const std::vector<std::optional<bool>>& permitted) {
        // A test may load several scenes, and pointers kept from an earlier one must not be mixed
        // with the new passengers.
        npcs.clear();
        ticks.clear();
        auto& gmGo = GameObject::Create("GameplayManager");
        gm = &gmGo.AddComponent<game::GameplayManager>();
        auto& bar = GameObject::Create("msgBarUi");
        msgText = &GameObject::Create("msgBarText", &bar.transform()).AddComponent<engine::Text>();
        gm->msgBarUi = &bar;
        gm->msgBarText = msgText;
        auto& barUi = GameObject::Create("objectiveBarUi");
        // Starts hidden, so finding it active later shows that the mission switched it on.
        barUi.SetActive(false);
        gm->objectiveBarUi = &barUi;
        objectiveBar = &GameObject::Create("ObjectiveBar").AddComponent<game::ObjectiveBarController>();
        for (int i = 0; i < 3; ++i) {
            auto& entry = GameObject::Create("objectives" + std::to_string(i), &barUi.transform());
            auto& tick = GameObject::Create("objectiveBarTickUi" + std::to_string(i), &entry.transform());
            // The bar controller looks for a child named "Tick", while the manager is handed the
            // object above it. The ticks list keeps that outer object, so the tests see what
            // happens to the manager's reference.
            GameObject::Create("Tick", &tick.transform());
            ticks.push_back(&tick);
            gm->objectiveBarTickUi.emplace_back(&tick);
            objectiveBar->objectives.emplace_back(&entry);
        }

        manager = &GameObject::Create("SecurityMissionManager").AddComponent<SecurityMissionManager>();
        testsupport::AddMissionFlow(*gm, *manager);
        auto point = [](const char* name, glm::vec3 p) {
            auto& go = GameObject::Create(name);
            go.transform().localPosition = p;
            return &go.transform();
        };
        // The cleared and rejected points lie on opposite sides of the inspection spot, so the
        // sign of a passenger's final x tells which way they were sent.
        target = point("npcTargetPoint", {0.f, 0.f, 0.f});
        accepted = point("acceptedPoint", {4.f, 0.f, 0.f});
        rejected = point("rejectedPoint", {-4.f, 0.f, 0.f});
        // A yaw of 90 differs from the passengers' own rotation, so the arrival check can tell
        // whether the facing was copied along with the position.
        target->SetLocalEulerAngles({0.f, 90.f, 0.f});
        manager->npcTargetPoint = target;
        manager->acceptedPoint = accepted;
        manager->rejectedPoint = rejected;

        auto button = [](const char* name) {
            return &GameObject::Create(name).AddComponent<engine::Button>();
        };
        manager->scannerButton = scannerBtn = button("scannerButton");
        manager->acceptedButton = acceptBtn = button("acceptedButton");
        manager->rejectedButton = rejectBtn = button("rejectedButton");
        // The panel is created active, so a test that finds it hidden has seen the manager hide
        // it.
        securityUI = &GameObject::Create("securityUI");
        manager->securityUI = securityUI;
        manager->productImage1 = image1 = &GameObject::Create("productImage1").AddComponent<engine::Image>();
        manager->productImage2 = image2 = &GameObject::Create("productImage2").AddComponent<engine::Image>();

        auto& scannerGo = GameObject::Create("securityScanner");
        scannerGo.AddComponent<engine::WaypointMarker>();
        scanner = &scannerGo.AddComponent<game::SecurityScanner>();
        manager->securityScanner = scanner;

        auto tex = engine::Texture2D::Create(32, 24);
        // The sprite's 32 by 24 texture is what the native size check on the product image expects
        // to read back.
        sprite = engine::Sprite::Create(tex);
        for (size_t i = 0; i < permitted.size(); ++i) {
            if (!permitted[i]) {
                // An empty slot goes into both lists, so an index in npcs always matches the
                // manager's queue index.
                manager->npcs.emplace_back();
                npcs.push_back(nullptr);
                continue;
            }
            auto& go = GameObject::Create("npcs" + std::to_string(i));
            // Passenger i stands 2 + i metres away. At 2 m/s slot 0 needs 1 s and slot 3, at 5 m,
            // needs 2.5 s.
            go.transform().localPosition = {0.f, 0.f, 2.f + float(i)};
            go.AddComponent<engine::Outline>();
            auto& npc = go.AddComponent<SecurityNPC>();
            npc.hasPermissionableItems = *permitted[i];
            auto& item = GameObject::Create("belongings" + std::to_string(i), &go.transform());
            // The outline starts disabled so that an inspection can be seen to turn it on.
            item.AddComponent<engine::Outline>().SetEnabled(false);
            npc.belongings.emplace_back(&item);
            npc.belongings.emplace_back();  // empty slots are skipped
            // Three sprites stand against two product images, so the passenger holds more than the
            // panel has room for.
            npc.productSprites = {sprite, sprite, sprite};
            manager->npcs.emplace_back(&npc);
            npcs.push_back(&npc);
        }
    }

    bool Shown(engine::Button* b) const { return b->gameObject().activeSelf(); }
    // The marker is judged by the component's enabled flag, since the scanner object itself stays
    // active.
    bool Marker() const { return scanner->GetComponent<engine::WaypointMarker>()->enabled(); }
    // Lets the current passenger reach the spot.
    void Arrive() { RunFor(1.f + float(manager->currentNPCIndex)); }
    void Inspect() {
        Arrive();
        // A failing ASSERT leaves only this helper, not the test that called it, so the caller
        // goes on and may report further failures.
        ASSERT_TRUE(Shown(scannerBtn));
        scannerBtn->Click();
    }

    game::GameplayManager* gm = nullptr;
    game::ObjectiveBarController* objectiveBar = nullptr;
    SecurityMissionManager* manager = nullptr;
    game::SecurityScanner* scanner = nullptr;
    engine::Text* msgText = nullptr;
    engine::Transform *target = nullptr, *accepted = nullptr, *rejected = nullptr;
    engine::Button *scannerBtn = nullptr, *acceptBtn = nullptr, *rejectBtn = nullptr;
    GameObject* securityUI = nullptr;
    engine::Image *image1 = nullptr, *image2 = nullptr;
    std::shared_ptr<engine::Sprite> sprite;
    std::vector<SecurityNPC*> npcs;
    std::vector<GameObject*> ticks;
};

TEST_F(SecurityTest, InactiveStageHidesPassengersAndTheScannerMarker) {
    for (std::optional<int> stage : {std::optional<int>(0), std::optional<int>(1)}) {
        SCOPED_TRACE(*stage);
        Load({true, false}, stage);
        EXPECT_FALSE(manager->IsMissionActive());
        // The passengers were created active, so the manager has to hide every one of them for a
        // stage that is not its own.
        for (auto* npc : npcs) EXPECT_FALSE(npc->gameObject().activeSelf());
        EXPECT_FALSE(Marker());
        EXPECT_FALSE(Shown(scannerBtn));
        EXPECT_FALSE(Shown(acceptBtn));
        EXPECT_FALSE(securityUI->activeSelf());
    }
}

TEST_F(SecurityTest, AFreshGameRunsTheCheckAndTheFirstPassengerWalksIn) {
    // With no saved stage the check runs just as it does for stage -1.
    Load({true, false}, std::nullopt);
    EXPECT_TRUE(manager->IsMissionActive());
    EXPECT_TRUE(Marker());
    EXPECT_TRUE(gm->objectiveBarUi->activeSelf());
    EXPECT_EQ(manager->currentNPCIndex, 0);
    EXPECT_TRUE(npcs[0]->gameObject().activeSelf());
    EXPECT_FALSE(npcs[1]->gameObject().activeSelf());
    EXPECT_TRUE(npcs[0]->isWalking());
    EXPECT_FALSE(Shown(scannerBtn));

    RunFor(0.5f);
    EXPECT_FALSE(manager->npcHasReachedTarget);
    // The two waits add up to 1.1 s, just past the 1 s that the first passenger needs. The pair
    // shows that the scanner button appears on arrival and not after a fixed delay from loading.
    RunFor(0.6f);
    EXPECT_TRUE(manager->npcHasReachedTarget);
    EXPECT_TRUE(Shown(scannerBtn));
    // Arrival snaps to the spot's pose exactly.
    EXPECT_EQ(npcs[0]->transform().position(), target->position());
    EXPECT_NEAR(npcs[0]->transform().eulerAngles().y, 90.f, 0.01f);
}

TEST_F(SecurityTest, DecisionsAreRightWhenTheyMatchThePassengersItems) {
    struct Case {
        bool permitted;
        bool accept;
        const char* message;
        float endX;  // the cleared point is at +4, the rejected one at -4
    };
    const Case cases[] = {
        {true, true, "CORRECT! PASSENGER CLEARED.", 4.f},
        {true, false, "WRONG DECISION!", -4.f},
        {false, true, "WRONG DECISION!", 4.f},
        {false, false, "CORRECT! PASSENGER CLEARED.", -4.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "permitted " << c.permitted << " accept " << c.accept);
        // The second passenger keeps the mission open after the first decision. With a single one,
        // completion would follow at once and its message would replace the one under test.
        Load({c.permitted, true});
        // Only the congratulation sound exists: a wrong decision plays nothing.
        auto& source = manager->gameObject().AddComponent<engine::AudioSource>();
        source.playOnAwake = false;
        manager->audioSource = &source;
        manager->congratsSound = engine::AudioClip::Create("congrats", 8000, std::vector<float>(8000, 0.f));
        manager->wrongSound = nullptr;
        // The scanner has to be in hand before the inspection; otherwise the button only answers
        // with a refusal.
        scanner->ScannerPickedUp();
        Inspect();
        EXPECT_TRUE(securityUI->activeSelf());
        EXPECT_TRUE(Shown(acceptBtn));
        EXPECT_TRUE(Shown(rejectBtn));
        EXPECT_TRUE(npcs[0]->belongings[0]->activeSelf());
        EXPECT_TRUE(npcs[0]->belongings[0]->GetComponent<engine::Outline>()->enabled());
        EXPECT_TRUE(image1->gameObject().activeSelf());
        EXPECT_EQ(image1->sprite, sprite);
        EXPECT_EQ(image1->rectTransform().sizeDelta, glm::vec2(32.f, 24.f)) << "native size";

        (c.accept ? acceptBtn : rejectBtn)->Click();
        // Rightness depends on both values being equal, not on acceptance: rejecting a passenger
        // without permitted items earns the same "cleared" message.
        EXPECT_EQ(msgText->text, c.message);
        const bool right = c.accept == c.permitted;
        EXPECT_EQ(source.voiceCount(), right ? 1 : 0) << "the sound follows the decision's rightness";
        // One click records the decision, closes the panel and brings up the next passenger, so
        // the flag is already reset when the click returns.
        EXPECT_TRUE(manager->decisionMade == false) << "the next passenger is already up";
        EXPECT_EQ(manager->currentNPCIndex, 1);
        EXPECT_FALSE(securityUI->activeSelf());
        EXPECT_FALSE(npcs[0]->belongings[0]->activeSelf());
        EXPECT_TRUE(npcs[1]->isWalking()) << "the next one walks while this one leaves";

        RunFor(2.5f);
        EXPECT_FALSE(npcs[0]->gameObject().activeSelf()) << "hidden on reaching its point";
        // The tight tolerance works because the passenger ends exactly on the point instead of
        // stopping somewhere near it.
        EXPECT_NEAR(npcs[0]->transform().position().x, c.endX, 0.001f);
    }
}

TEST_F(SecurityTest, ScannerFirstRulesAndTheDecisionStaysOpen) {
    // Two passengers again, so that the message of the final decision is not overwritten by the
    // completion text.
    Load({true, true});
    Arrive();
    ASSERT_TRUE(Shown(scannerBtn));
    scannerBtn->Click();
    EXPECT_EQ(msgText->text, "TAKE THE SECURITY SCANNER FIRST.");
    EXPECT_FALSE(securityUI->activeSelf());

    scanner->ScannerPickedUp();
    EXPECT_TRUE(logs.Has("Scanner picked up = True"));
    EXPECT_TRUE(Shown(scannerBtn));
    scannerBtn->Click();
    EXPECT_TRUE(Shown(acceptBtn));

    // Dropping mid-inspection: scanner button gone, decisions stay but refuse.
    scanner->ScannerDropped();
    EXPECT_FALSE(Shown(scannerBtn));
    EXPECT_TRUE(Shown(acceptBtn));
    // The same refusal was shown earlier in this test. Emptying the text makes sure that the next
    // check sees a new one.
    msgText->text.clear();
    acceptBtn->Click();
    EXPECT_EQ(msgText->text, "TAKE THE SECURITY SCANNER FIRST.");
    EXPECT_FALSE(manager->decisionMade);
    EXPECT_EQ(manager->currentNPCIndex, 0);

    scanner->ScannerPickedUp();
    EXPECT_TRUE(Shown(scannerBtn)) << "picking it up again brings the scanner button back";
    // No second scan is needed: the inspection opened before the drop is still valid once the
    // scanner is back in hand.
    acceptBtn->Click();
    EXPECT_EQ(msgText->text, "CORRECT! PASSENGER CLEARED.");
    EXPECT_EQ(manager->currentNPCIndex, 1);
}

TEST_F(SecurityTest, PressingAcceptTwiceDecidesOnce) {
    Load({true, false, true});
    scanner->ScannerPickedUp();
    Inspect();
    EXPECT_TRUE(acceptBtn->Click());
    // Click reports whether the press was taken. A second accepted press would have decided for
    // passenger 1, who is still on the way in.
    EXPECT_FALSE(acceptBtn->Click()) << "the decision hid the buttons";
    EXPECT_EQ(manager->currentNPCIndex, 1);
    EXPECT_FALSE(manager->decisionMade) << "the next passenger is still undecided";
    EXPECT_TRUE(npcs[1]->isWalking());
    EXPECT_FALSE(Shown(scannerBtn)) << "no scanner button while the next one walks in";
}

TEST_F(SecurityTest, EveryPassengerDecidedCompletesTheMissionAndSavesNothing) {
    // Slots 0, 2 and 3 hold passengers and slot 1 is empty, which gives three decisions and makes
    // npcs[3] the last to leave.
    Load({true, std::nullopt, false, true});
    scanner->ScannerPickedUp();
    // The animation has to end first, because the bar drops any completion that arrives while it
    // is still moving.
    RunFor(1.5f);  // the bar's first objective (scanner) finishes
    EXPECT_TRUE(ticks[0]->activeSelf());
    EXPECT_EQ(objectiveBar->GetCurrentObjective(), 1);

    int decided = 0;
    // The limit of 5 lies above the three decisions needed. It ends the loop with a failed count
    // if the mission never completes.
    while (!manager->missionCompleted && decided < 5) {
        Inspect();
        // Read before the click, since the decision moves currentNPC on to the next passenger.
        const bool right = manager->currentNPC->HasPermissionableItems();
        (right ? acceptBtn : rejectBtn)->Click();
        ++decided;
    }
    EXPECT_EQ(decided, 3) << "the empty slot is skipped without a walk";
    EXPECT_TRUE(manager->missionCompleted);
    EXPECT_TRUE(logs.Has("SECURITY MISSION COMPLETE"));
    EXPECT_EQ(msgText->text, "SECURITY CHECK COMPLETE! NOW, GO INTO THE AIRPLAIN.");
    EXPECT_TRUE(ticks[1]->activeSelf());
    EXPECT_TRUE(npcs[3]->isWalking()) << "the last passenger is still walking away";
    EXPECT_FALSE(Shown(scannerBtn));
    // The -1 is the value that Load wrote. The stage moves on only when boarding is started at its
    // trigger.
    EXPECT_EQ(engine::Prefs::GetInt("Mission", -99), -1) << "completion writes no stage";
    RunFor(1.5f);
    EXPECT_EQ(objectiveBar->GetCurrentObjective(), 2);

    // Late presses and pickups after completion change nothing.
    manager->OnScannerButtonPressed();
    manager->MakeDecision(true);
    scanner->ScannerPickedUp();
    // A pickup after completion must not light the marker again or log a second completion.
    EXPECT_FALSE(Marker());
    EXPECT_EQ(logs.Count("SECURITY MISSION COMPLETE"), 1u);
}

TEST_F(SecurityTest, OnlyTheFirstScannerPickupCompletesAnObjective) {
    Load({true});
    scanner->ScannerPickedUp();
    RunFor(1.5f);
    scanner->ScannerDropped();
    EXPECT_TRUE(Marker()) << "marker back on while the mission is open";
    scanner->ScannerPickedUp();
    RunFor(1.5f);
    // Had the second pickup counted, the bar would be on entry 2 by now, as the wait before it was
    // long enough for the bar to accept another completion.
    EXPECT_EQ(objectiveBar->GetCurrentObjective(), 1);
    // Despite its name, the flag is true once a pickup has happened, not only before the first
    // one.
    EXPECT_TRUE(scanner->firstTime);
}

TEST_F(SecurityTest, ASecondManagerLeavesTheButtonsToTheFirst) {
    Load({true});
    auto& other = GameObject::Create("OtherSecurity");
    auto& second = other.AddComponent<SecurityMissionManager>();
    // The duplicate shares the real manager's button but has no passengers. Had it run its own
    // set-up, the warning about missing passengers would have been logged, so its absence below
    // shows that set-up was skipped.
    second.scannerButton = scannerBtn;
    Frames(1);
    EXPECT_EQ(SecurityMissionManager::instance.get(), manager);
    EXPECT_FALSE(logs.Has(engine::LogLevel::Warning, "SecurityMissionManager: No NPCs assigned."));
    Arrive();
    ASSERT_TRUE(Shown(scannerBtn));
    scannerBtn->Click();
    EXPECT_EQ(msgText->text, "TAKE THE SECURITY SCANNER FIRST.")
        << "the button still reaches the real manager";
}

TEST_F(SecurityTest, NoPassengersLeavesTheMissionOpenWithAWarning) {
    Load({});
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "SecurityMissionManager: No NPCs assigned."));
    // An empty queue does not count as one where everybody has been decided, so the mission stays
    // open instead of completing at once.
    EXPECT_FALSE(manager->missionCompleted);
}

TEST_F(SecurityTest, WalksWithoutDestinationWarnAndANewWalkDropsTheOldCallback) {
    Load({true});
    auto& npc = *npcs[0];
    // The callbacks add 1, 10 and 100, so the total tells which of them ran. Exactly 100 means
    // that the walk without destination and the replaced walk never called back.
    int calls = 0;
    npc.MoveToPoint(nullptr, 2.f, 0.15f, [&](SecurityNPC&) { ++calls; });
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "SecurityNPC: Destination is not assigned."));

    // Starting this walk also replaces the one towards the inspection spot that began with the
    // scene. That is why the manager never hears of an arrival.
    npc.MoveToPoint(accepted, 2.f, 0.15f, [&](SecurityNPC&) { calls += 10; });
    npc.MoveToPoint(rejected, 2.f, 0.15f, [&](SecurityNPC&) { calls += 100; });
    // The passenger starts near (0, 0, 2), about 4.5 m from the rejected point, so at 2 m/s the
    // walk takes a little over 2 s and fits well into the 4 s.
    RunFor(4.f);
    EXPECT_EQ(calls, 100);
    EXPECT_NEAR(npc.transform().position().x, -4.f, 0.001f);
    EXPECT_FALSE(manager->npcHasReachedTarget) << "a plain walk is not an arrival at the spot";
}

}  // namespace
