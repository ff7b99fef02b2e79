// The boarding start trigger: the pre-mission spawn of a new game, refusal
// before the security check, and everything StartMission sets up.
#include <gtest/gtest.h>

#include "BoardingRig.h"
#include "game/missions/MissionStartTrigger.h"
#include "game/missions/SecurityMissionManager.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;

// Extends the shared boarding rig with a security mission, a player camera and the start trigger,
// since the trigger's behaviour depends on all of them. Tests call the trigger's methods directly
// and read the effects off the rig.
class StartTriggerTest : public testsupport::GameFixture {
protected:
    void Load(std::optional<int> stage, std::optional<int> level = std::nullopt) {
        // The level has to be in the preferences before the rig loads its scene. When none is
        // given the old value stays, so a test that loads repeatedly must delete the key between
        // loads.
        if (level) engine::Prefs::SetInt("Level", *level);
        rig.Load(rt, stage);
        // Load() rebuilt the rig; add the trigger parts to that scene.
        security = &GameObject::Create("SecurityMissionManager").AddComponent<game::SecurityMissionManager>();
        rig.flow->Register(*security);
        // The points have no parent, so their local positions are also their world positions and
        // can be compared directly with the player's.
        auto point = [](const char* name, glm::vec3 p, float yaw) {
            auto& t = GameObject::Create(name).transform();
            t.localPosition = p;
            t.SetLocalEulerAngles({0.f, yaw, 0.f});
            return &t;
        };
        preSpawn = point("preMissionSpawnPoint", {-20.f, 0.f, -12.f}, 90.f);
        startPoint = point("missionStartPoint", {0.f, 2.3f, -11.f}, 180.f);
        childPoint = point("missionStartChildPoint", {0.f, 1.6f, 0.f}, 0.f);
        // Replaces the zero rotation from the helper, which can only set yaw, with a 10 degree
        // pitch. The camera test looks for that pitch.
        childPoint->SetLocalEulerAngles({10.f, 0.f, 0.f});
        // The camera hangs under the player, so its pose is compared in local space: the child
        // point's local 1.6 height is an offset from the player, not a height in the world.
        camera = &GameObject::Create("CameraRig", &rig.player->transform()).transform();
        auto& body = rig.player->AddComponent<engine::CharacterController>();
        (void)body;
        auto& go = GameObject::Create("MissionStartTrigger");
        // The collider is left as created, without setting isTrigger. The fresh game test can then
        // show that the trigger component turns the flag on itself.
        go.AddComponent<engine::BoxCollider>();
        trigger = &go.AddComponent<game::MissionStartTrigger>();
        trigger->player = &rig.player->transform();
        trigger->playerChild = camera;
        trigger->preMissionSpawnPoint = preSpawn;
        trigger->missionStartPoint = startPoint;
        trigger->missionStartChildPoint = childPoint;
        // The references above are assigned before this frame runs, so the trigger's start-up
        // already sees the player and the points.
        Frames(1);
    }
    // Calls the callback by hand, without physics, so where the object stands does not matter. It
    // must carry a collider, as the pointer is dereferenced unchecked.
    void Enter(GameObject& who) {
        auto* c = who.GetComponent<engine::Collider>();
        trigger->OnTriggerEnter(*c);
    }

    testsupport::BoardingRig rig;
    game::SecurityMissionManager* security = nullptr;
    game::MissionStartTrigger* trigger = nullptr;
    engine::Transform *preSpawn = nullptr, *startPoint = nullptr, *childPoint = nullptr, *camera = nullptr;
};

TEST_F(StartTriggerTest, AFreshGameWaitsAtThePreMissionSpawn) {
    Load(std::nullopt);
    EXPECT_TRUE(trigger->GetComponent<engine::Collider>()->isTrigger);
    EXPECT_EQ(rig.player->transform().position(), preSpawn->position());
    EXPECT_NEAR(rig.player->transform().eulerAngles().y, 90.f, 0.01f);
    // The controller has to be enabled again after the move to the spawn point, otherwise the
    // player could not walk.
    EXPECT_TRUE(rig.player->GetComponent<engine::CharacterController>()->enabled());
    EXPECT_EQ(rig.msgText->text, "Check the Passengers.");
    EXPECT_EQ(engine::Prefs::GetInt("Mission", -99), -1);
    EXPECT_TRUE(trigger->gameObject().activeSelf());
    EXPECT_FALSE(trigger->missionStarted);
}

TEST_F(StartTriggerTest, LaterStagesAndLevelsSwitchTheTriggerOff) {
    struct Case {
        std::optional<int> stage, level;
        bool started;
    };
    // The third case is the odd one: stage -1 alone would keep the trigger waiting, but level 1
    // switches it off while missionStarted stays false. The first two count as started because
    // their stage is past the security check.
    const Case cases[] = {{0, std::nullopt, true}, {1, 0, true}, {-1, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "stage " << c.stage.value_or(-9) << " level " << c.level.value_or(-9));
        // Load writes the level only when a case has one, so a value from the previous case would
        // otherwise leak into the next.
        engine::Prefs::DeleteKey("Level");
        Load(c.stage, c.level);
        EXPECT_FALSE(trigger->gameObject().activeSelf());
        EXPECT_EQ(trigger->missionStarted, c.started);
        EXPECT_NE(rig.player->transform().position(), preSpawn->position());
    }
}

TEST_F(StartTriggerTest, EnteringBeforeTheSecurityCheckStartsNothing) {
    Load(-1);
    auto& stranger = GameObject::Create("Stranger");
    // The stranger gets a collider too, so its refusal rests on who entered and not on a missing
    // component.
    stranger.AddComponent<engine::BoxCollider>();
    Enter(stranger);
    EXPECT_EQ(rig.msgText->text, "Check the Passengers.") << "only the player counts";

    Enter(*rig.player);
    EXPECT_EQ(rig.msgText->text, "FIRST COMPLETE THE SECURITY CHECK.");
    EXPECT_FALSE(trigger->missionStarted);
    EXPECT_EQ(engine::Prefs::GetInt("Mission", -99), -1);
    EXPECT_FALSE(logs.Has("MISSION 1 STARTED"));
}

TEST_F(StartTriggerTest, EnteringAfterTheCheckStartsBoarding) {
    Load(-1);
    security->missionCompleted = true;
    // Puts the bar where a finished check leaves it, on entry 1. The 1.5 s wait covers the
    // completion animation, during which the bar would still show entry 0 as current.
    rig.bar->CompleteCurrentObjective();
    RunFor(1.5f);
    ASSERT_EQ(rig.bar->GetCurrentObjective(), 1);

    Enter(*rig.player);
    EXPECT_TRUE(trigger->missionStarted);
    EXPECT_TRUE(logs.Has("MISSION 1 STARTED"));
    EXPECT_EQ(rig.player->transform().position(), startPoint->position());
    EXPECT_EQ(camera->localPosition, childPoint->localPosition);
    EXPECT_NEAR(camera->localEulerAngles().x, 10.f, 0.01f);
    EXPECT_FALSE(trigger->GetComponent<engine::Collider>()->enabled());
    // Reading the stage only after a relaunch separates a saved value from one merely set in
    // memory.
    Relaunch();
    EXPECT_EQ(engine::Prefs::GetInt("Mission", -99), 0) << "the stage is saved at once";

    Enter(*rig.player);  // once started, entering again does nothing
    EXPECT_EQ(logs.Count("MISSION 1 STARTED"), 1u);
}

TEST_F(StartTriggerTest, StartMissionOpensTheDoorsAndSetsUpTheBags) {
    Load(-1);
    security->missionCompleted = true;
    // Calling StartMission directly leaves out the collider test, so only the set-up it performs
    // is under examination.
    trigger->StartMission();
    EXPECT_EQ(engine::Prefs::GetInt("Level", 0), 1);
    EXPECT_EQ(rig.msgText->text, "Mission 1 Started.");
    EXPECT_TRUE(rig.door->gameObject().activeSelf());
    EXPECT_FALSE(rig.stairs->activeSelf());
    // Euler angles are read back in the 0 to 360 range: -150 + 360 = 210.
    EXPECT_NEAR(rig.door->transform().eulerAngles().y, 210.f, 0.01f);  // -150 degrees
    for (auto* c : rig.compartments) EXPECT_NEAR(c->transform().eulerAngles().z, 100.f, 0.01f);
    for (auto* bag : rig.bags) {
        EXPECT_TRUE(bag->gameObject().activeSelf());
        EXPECT_TRUE(testsupport::BoardingRig::Outlined(*bag));
    }
    EXPECT_EQ(rig.objectiveTexts[0]->text, "Stow the bags");
    EXPECT_EQ(rig.objectiveTexts[2]->text, "Close the door");
    // Starting boarding sets the bar back to its first entry and hides the ticks, so the new
    // objective texts are counted from the beginning.
    EXPECT_EQ(rig.bar->GetCurrentObjective(), 0);
    for (auto* tick : rig.tickUi) EXPECT_FALSE(tick->activeSelf());

    // The bags now count as the boarding mission's: the first one can be placed.
    rig.PlaceBag(0);
    EXPECT_EQ(rig.msgText->text, "1 BAG PLACED SUCCESSFULLY.");
}

}  // namespace
