// The real airliner level with the real player prefab: the whole security
// check and boarding mission played through physics, rays and buttons the
// way a player (or a scenario) does it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/input/FirstPersonController.h"
#include "engine/input/PlayerControl.h"
#include "engine/physics/CharacterController.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/interaction/PickDropController.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/GameplayManager.h"
#include "game/missions/SecurityMissionManager.h"
#include "game/missions/SecurityNPC.h"
#include "game/missions/SecurityScanner.h"
#include "scenes/gameplay/AirlinerLevel.h"
#include "scenes/gameplay/Player.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;

// Plays the level through the player's own means: walk to a named marker, aim at an object, press
// a button on screen. Order matters, since the pick and door buttons act on what the player is
// looking at. The helpers that use ASSERT return void because the macro needs it, and a failed one
// leaves only the helper, not the test.
class AirlinerLevelTest : public testsupport::GameFixture {
protected:
    // The player is built first because the level builder takes it as an argument. Calling this
    // again replaces the scene with a fresh one while Prefs stay as they are, so earlier object
    // references must not be used afterwards.
    void Load() {
        rt.LoadSceneNow("GameScene", [](engine::Scene& scene) {
            const auto player = scenes::BuildPlayer(scene);
            scenes::BuildAirlinerLevel(scene, player);
        });
        Frames(2);
    }
    // Searches at any depth, so objects are found by name alone. The name must exist in the loaded
    // scene. EXPECT is used because ASSERT does not work in a function that returns a value.
    GameObject& Find(const std::string& name) {
        GameObject* go = rt.FindByPath("**/" + name);
        EXPECT_NE(go, nullptr) << name;
        return *go;
    }
    engine::Button& ButtonOf(const std::string& name) { return *Find(name).GetComponent<engine::Button>(); }
    // Takes the parents into account: an object that is switched on under a hidden parent counts
    // as not active.
    bool Active(const std::string& name) { return Find(name).activeInHierarchy(); }
    std::string Message() { return Find("msgBarText").GetComponent<engine::Text>()->text; }

    void GoTo(const std::string& marker) {
        ASSERT_TRUE(engine::PlayerControl::PlayerGoto(Find(marker).transform().position()));
        Frames(20);  // settle and let the physics see the body where it is now
    }
    // Aims at the object's origin, then gives the game two frames to notice what is in view and
    // update its buttons.
    void LookAt(const std::string& target) {
        ASSERT_TRUE(engine::PlayerControl::PlayerLook(Find(target).transform().position()));
        Frames(2);
    }
    // Click fails on a button that cannot be pressed at the moment, so this also checks that the
    // game is offering the action.
    void Press(const std::string& name) {
        ASSERT_TRUE(ButtonOf(name).Click()) << name << " could not be pressed";
        Frames(1);
    }
    void PickUp(const std::string& object, const std::string& stand) {
        GoTo(stand);
        LookAt(object);
        Press("pickBtn");
        EXPECT_TRUE(game::PickDropController::Instance->isHolding) << object;
    }
    // The player must already stand within reach, as this only turns the view. The extra 1.2 s let
    // the door finish swinging before the next check.
    void Close(const std::string& panel) {
        LookAt(panel);
        Press("altButton");
        RunFor(1.2f);
    }
};

TEST_F(AirlinerLevelTest, AFreshGameStartsAtTheSecurityCheckWithTheStairs) {
    Load();
    EXPECT_TRUE(Active("plainStairs"));
    EXPECT_FALSE(Active("mainDoor"));
    EXPECT_TRUE(Active("missionObjects0"));
    EXPECT_TRUE(Active("objectiveBarUi"));
    EXPECT_EQ(Message(), "Check the Passengers.");
    // The fallback of -99 tells a missing key from the stored -1, which marks the security check
    // that comes before mission 0.
    EXPECT_EQ(engine::Prefs::GetInt("Mission", -99), -1);
    const glm::vec3 spawn = Find("preMissionSpawnPoint").transform().position();
    const glm::vec3 at = Find("Player").transform().position();
    // Compares x and z only, because the body's height depends on how it settles on the ground.
    EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(spawn.x, spawn.z)), 0.3f);
    // The first-person kit took over the spawn's heading instead of turning the body back.
    const float yaw = Find("Player").transform().eulerAngles().y;
    // The remainder folds the difference into -180 to 180, so headings of 359.8 and 0.1 degrees
    // count as 0.3 apart and not 359.7.
    EXPECT_NEAR(std::remainder(yaw - Find("preMissionSpawnPoint").transform().eulerAngles().y, 360.f), 0.f,
                0.5f);
    EXPECT_EQ(Find("objectiveBarText0").GetComponent<engine::Text>()->text, "Pick up the security scanner");
    EXPECT_FALSE(Active("scannerButton"));
}

// The outside hull is a shell for the eye: none of its parts may show inside the cabin
// (a whole-ellipsoid nose stood in the galley, the doorway band across the aisle).
TEST_F(AirlinerLevelTest, TheOutsideHullStaysOutOfTheCabin) {
    Load();
    // The space that must stay free, in world coordinates: 3.7 wide, 2.5 high and 35.8 long.
    const auto cabin = engine::Bounds::FromMinMax({-1.85f, 2.3f, -19.9f}, {1.85f, 4.8f, 15.9f});
    int parts = 0;
    // Passing true includes inactive objects, so a hidden hull part is checked as well.
    for (auto* r : Find("Airliner").GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (!r->mesh || r->mesh->name == "Tube") continue;  // open tubes around the cabin
        ++parts;
        const engine::Transform& t = r->gameObject().transform();
        // An unturned part's box is its true extent; a turned one's box is loose, so its
        // corners and surface points are what must stay out.
        if (t.rotation() == glm::quat(1.f, 0.f, 0.f, 0.f)) {
            EXPECT_FALSE(r->worldBounds().Intersects(cabin)) << r->gameObject().name;
            continue;
        }
        // Mesh points are in the part's own space and have to be brought into the world before the
        // test. A box around a turned part can be much larger than the part: a unit square turned
        // by 45 degrees needs one about 1.41 wide.
        const glm::mat4 m = t.localToWorldMatrix();
        for (const glm::vec3& v : r->mesh->positions)
            if (cabin.Contains(glm::vec3(m * glm::vec4(v, 1.f)))) {
                ADD_FAILURE() << r->gameObject().name << " reaches into the cabin";
                // One point inside is enough; going on would report the same part once for each
                // vertex.
                break;
            }
    }
    // Guards against an empty pass: with no parts found or all of them skipped, the loop would
    // check nothing and still succeed.
    EXPECT_GT(parts, 10);
}

// The other tests look objects up by these names, so a field that points at a differently named
// object would have them check the wrong thing.
TEST_F(AirlinerLevelTest, ObjectsHeldByTheMissionsFieldsAreNamedAfterThem) {
    Load();
    auto& gm = *game::GameplayManager::instance;
    auto& security = *game::SecurityMissionManager::instance;
    // Takes references to game objects and to components alike; for a component the name is that
    // of the object it sits on. The choice is made at compile time, so only the branch that fits
    // the type has to compile. An unset reference yields "(none)" and shows up as a mismatch.
    auto nameOf = [](auto& ref) -> std::string {
        if (!ref) return "(none)";
        if constexpr (std::is_same_v<std::decay_t<decltype(*ref)>, GameObject>)
            return ref->name;
        else
            return ref->gameObject().name;
    };
    struct Case {
        std::string name, expected;
    };
    std::vector<Case> cases = {
        {nameOf(gm.mainDoor), "mainDoor"},
        {gm.plainStairs->name, "plainStairs"},
        {gm.immersiveAds->name, "immersiveAds"},
        {gm.msgBarUi->name, "msgBarUi"},
        {nameOf(gm.msgBarText), "msgBarText"},
        {gm.levelCompleteUi->name, "levelCompleteUi"},
        {gm.levelFailedUi->name, "levelFailedUi"},
        {gm.objectiveBarUi->name, "objectiveBarUi"},
        {nameOf(security.securityScanner), "securityScanner"},
        {nameOf(security.scannerButton), "scannerButton"},
        {nameOf(security.acceptedButton), "acceptedButton"},
        {nameOf(security.rejectedButton), "rejectedButton"},
        {security.securityUI->name, "securityUI"},
        {nameOf(security.productImage1), "productImage1"},
        {nameOf(security.npcTargetPoint), "npcTargetPoint"},
        {nameOf(security.acceptedPoint), "acceptedPoint"},
        {nameOf(security.rejectedPoint), "rejectedPoint"},
    };
    // Adds one case per element, named after the field and its index: the third entry of
    // missionObjects has to be missionObjects2.
    auto indexed = [&](const std::string& field, const auto& items) {
        for (size_t i = 0; i < items.size(); ++i)
            cases.push_back({nameOf(items[i]), field + std::to_string(i)});
    };
    indexed("missionObjects", gm.missionObjects);
    indexed("compartmentDoors", gm.compartmentDoors);
    indexed("animatorsNPCs", gm.animatorsNPCs);
    indexed("objectiveBarText", gm.objectiveBarText);
    indexed("npcs", security.npcs);
    // Numbering starts again at 0 for each passenger, so belongings of different passengers share
    // names.
    for (auto& npc : security.npcs) indexed("belongings", npc->belongings);
    for (size_t i = 0; i < gm.objectiveBarTickUi.size(); ++i)
        cases.push_back({gm.objectiveBarTickUi[i]->name, "objectiveBarTickUi" + std::to_string(i)});
    for (const auto& c : cases) EXPECT_EQ(c.name, c.expected);
    // An empty list would add no cases above and go unnoticed, so this one is checked for content.
    EXPECT_GE(gm.animatorsNPCs.size(), 1u);
}

TEST_F(AirlinerLevelTest, TheWholeSecurityCheckAndBoardingPlayThrough) {
    Load();
    // Boarding before the check is refused.
    GoTo("scenarioStandDoorway");
    EXPECT_EQ(Message(), "FIRST COMPLETE THE SECURITY CHECK.");
    EXPECT_EQ(engine::Prefs::GetInt("Mission", -99), -1);

    PickUp("securityScanner", "scenarioStandScanner");
    GoTo("scenarioStandSecurity");
    auto& security = *game::SecurityMissionManager::instance;
    int wrong = 0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The scanner in hand already shows the scan button; it works once the passenger stands at the spot.
        for (float t = 0.f; t < 8.f && !security.npcHasReachedTarget; t += dt) Frames(1);
        ASSERT_TRUE(security.npcHasReachedTarget);
        ASSERT_TRUE(Active("scannerButton"));
        Press("scannerButton");
        ASSERT_TRUE(Active("securityUI"));
        EXPECT_TRUE(Active("productImage1"));
        // The right answer is asked of the current passenger, so the test does not depend on who
        // carries what.
        const bool permitted = security.currentNPC->HasPermissionableItems();
        // Decide the third passenger wrongly: the check goes on regardless.
        const bool accept = i == 2 ? !permitted : permitted;
        Press(accept ? "acceptedButton" : "rejectedButton");
        if (i == 2) {
            EXPECT_EQ(Message(), "WRONG DECISION!");
            ++wrong;
        } else if (i < 3) {
            // The last passenger is left out because the message that the whole check is complete
            // takes the place of this one.
            EXPECT_EQ(Message(), "CORRECT! PASSENGER CLEARED.");
        }
    }
    EXPECT_EQ(wrong, 1);
    EXPECT_TRUE(security.missionCompleted);
    EXPECT_EQ(Message(), "SECURITY CHECK COMPLETE! NOW, GO INTO THE AIRPLAIN.");
    Press("dropBtn");
    RunFor(3.f);

    // Leave the doorway and come back: now boarding starts.
    GoTo("scenarioStandSecurity");
    GoTo("scenarioStandDoorway");
    // The mission has moved from -1 to 0, and with it the stairs give way to the main door.
    EXPECT_EQ(engine::Prefs::GetInt("Mission", -99), 0);
    EXPECT_TRUE(Active("mainDoor"));
    EXPECT_FALSE(Active("plainStairs"));
    EXPECT_EQ(Find("objectiveBarText0").GetComponent<engine::Text>()->text, "Stow each bag in its bin");

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string n = std::to_string(i);
        PickUp("missionObjects" + n, "scenarioStandBag" + n);
        // The place button appears only once the game has noticed the held bag near its bin, which
        // takes a few frames.
        Frames(5);
        ASSERT_TRUE(Active("placeButton"));
        Press("placeButton");
        EXPECT_FALSE(game::PickDropController::Instance->isHolding);
    }
    EXPECT_EQ(Message(), "BAGS SUCCESSFULLY PLACED. NOW, CLOSE THE COMPARTMENTS.");
    // The compartments come after all three bags are stowed, the order the message above asks of
    // the player.
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        GoTo("scenarioStandBag" + n);
        Close("compartmentDoors" + n + "Panel");
    }
    EXPECT_TRUE(game::GameplayManager::instance->AllCompartmentsClosed());
    GoTo("scenarioStandDoor");
    Close("mainDoorPanel");
    EXPECT_EQ(Message(), "DOOR SUCCESSFULLY CLOSED. MISSION COMPLETE.");
    // Closing the main door is the last step and moves the stored mission from 0 to 1.
    EXPECT_EQ(engine::Prefs::GetInt("Mission", -99), 1);
    EXPECT_TRUE(Active("levelCompleteUi"));
}

}  // namespace

namespace {

TEST_F(AirlinerLevelTest, RestartingDuringBoardingResetsDoorsCountersAndBags) {
    // Stored before Load because the level picks its stage while it starts; 0 is boarding, so the
    // security check is skipped.
    engine::Prefs::SetInt("Mission", 0);
    engine::Prefs::SetInt("Level", 1);
    Load();
    const glm::vec3 start = Find("missionStartPoint").transform().position();
    const glm::vec3 at = Find("Player").transform().position();
    EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(start.x, start.z)), 0.3f)
        << "boarding starts inside";
    EXPECT_FALSE(Active("MissionStartTrigger"));
    const glm::vec3 bagHome = Find("missionObjects0").transform().position();

    PickUp("missionObjects0", "scenarioStandBag0");
    Frames(5);
    Press("placeButton");
    // Proves that there is progress to lose; otherwise the zeros after the second load would say
    // nothing.
    EXPECT_EQ(game::GameplayManager::instance->droppedObjectsCount, 1);

    Load();  // what the pause panel's retry does: the same scene again
    // Fetched anew, since the first manager went away with its scene.
    auto& gm = *game::GameplayManager::instance;
    EXPECT_EQ(gm.droppedObjectsCount, 0);
    EXPECT_EQ(gm.closedCompartmentsCount, 0);
    EXPECT_FALSE(gm.AllBagsDropped());
    EXPECT_LT(glm::distance(Find("missionObjects0").transform().position(), bagHome), 0.05f);
    for (auto& door : gm.compartmentDoors) {
        EXPECT_FALSE(door->isClosable);
        EXPECT_FALSE(door->isClosed);
        // The compartments stand open at 100 degrees, whereas the test for the stage after
        // boarding expects them at 0.
        EXPECT_NEAR(door->transform().eulerAngles().z, 100.f, 0.01f);
    }
    EXPECT_TRUE(Active("mainDoor"));
    // A restart repeats the current mission and must not move the stored one back or forward.
    EXPECT_EQ(engine::Prefs::GetInt("Mission", -99), 0);
}

TEST_F(AirlinerLevelTest, AfterBoardingTheDoorsStartShutAndTheBagsAreGone) {
    // Mission 1 is the stage after boarding, so the level must come up as boarding left it: doors
    // shut, and bags and passengers gone.
    engine::Prefs::SetInt("Mission", 1);
    engine::Prefs::SetInt("Level", 1);
    Load();
    auto& gm = *game::GameplayManager::instance;
    for (auto& door : gm.compartmentDoors) EXPECT_NEAR(door->transform().eulerAngles().z, 0.f, 0.01f);
    EXPECT_NEAR(gm.mainDoor->transform().eulerAngles().y, 0.f, 0.01f);
    EXPECT_FALSE(Active("missionObjects0"));
    EXPECT_FALSE(Active("npcs0"));
    EXPECT_EQ(Find("objectiveBarText0").GetComponent<engine::Text>()->text, "Serve the food trays");
}

}  // namespace
