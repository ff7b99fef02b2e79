// The real gameplay level, baked as the bot bakes it: a new player on the
// apron can walk to the boarding door and, up the stairs, to every seat,
// bin and drop point the missions use, and to the sandbox's items.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/FirstPersonController.h"
#include "engine/input/PlayerControl.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/CharacterController.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/AutoplayWorld.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/Mission2DeliveryPoint.h"
#include "game/missions/MissionDropPoint.h"
#include "game/missions/MissionStartTrigger.h"
#include "scenes/BuildList.h"
#include "support/RealSceneFixture.h"

using namespace engine;

namespace {

// Bakes a walkable mesh from the colliders of the loaded scene and asks it for paths from where
// the player starts.
class LevelNavigationTest : public testsupport::RealSceneFixture {
protected:
    void SetUp() override {
        RealSceneFixture::SetUp();
        FirstPersonController* player = PlayerControl::FindPlayer();
        ASSERT_NE(player, nullptr);
        start = player->transform().position();
        NavBakeSettings s;
        s.area = game::AutoplayBot::PlayArea();
        // The agent takes its size and step height from the player's own controller. With other
        // numbers the mesh could open gaps the player does not fit through, or close the stairs.
        const CharacterController* cc = player->characterController();
        s.agent.radius = cc->radius;
        s.agent.height = cc->height;
        s.agent.maxClimb = cc->stepOffset;
        std::string why;
        mesh = NavMesh::BakeFromColliders(s, &why);
        ASSERT_TRUE(mesh) << why;
    }
    // A place within `reach` of the point that the player can walk to.
    void ExpectReachable(const std::string& what, const glm::vec3& at, float reach, float below = 3.f) {
        // A path may also end short of its goal, so the complete flag is what counts.
        const NavPath path = mesh->FindPathNear(start, at, reach, 0.f, below, 1.f);
        EXPECT_TRUE(path.complete) << what << " at " << at.x << ", " << at.y << ", " << at.z;
    }
    glm::vec3 start{0.f};
    std::unique_ptr<NavMesh> mesh;
};

TEST_F(LevelNavigationTest, FromTheApronToEveryPlaceTheMissionsAndTasksUse) {
    // A start up in the cabin would leave the stairs out of every path below.
    ASSERT_LT(start.y, 1.f) << "a new game starts on the apron";
    using game::autoplay_world::CentreOf;
    // Counts the places checked, because a loop that finds no objects passes silently.
    int places = 0;
    for (auto* t : FindObjectsOfType<game::MissionStartTrigger>()) {
        ExpectReachable("the boarding trigger", CentreOf(t->gameObject()), 0.5f);
        ++places;
    }
    for (auto* p : FindObjectsOfType<game::MissionDropPoint>(true)) {
        ExpectReachable(p->gameObject().name, CentreOf(p->gameObject()), 0.6f);
        // A drop point may have no required object. Where there is one, coming within 1.4 of it is
        // enough, against 0.6 for the point itself; it is not counted as a place.
        if (const auto* bag = p->requiredObject.get())
            ExpectReachable(bag->gameObject().name, CentreOf(bag->gameObject()), 1.4f);
        ++places;
    }
    for (auto* p : FindObjectsOfType<game::Mission2DeliveryPoint>(true)) {
        ExpectReachable(p->gameObject().name, CentreOf(p->gameObject()), 0.6f);
        ++places;
    }
    for (const char* item : {"Rat", "Orange", "Hat", "Glasses", "Headphones", "claimBtn", "cageButton"}) {
        GameObject* go = rt.FindByPath(std::string("**/") + item);
        ASSERT_NE(go, nullptr) << item;
        ExpectReachable(item, CentreOf(*go), 1.6f);
        ++places;
    }
    // The seven named items always count, so at least six places must come from the triggers, drop
    // points and delivery points.
    EXPECT_GE(places, 13);
}

}  // namespace
