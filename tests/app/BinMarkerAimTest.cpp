// A closable door's waypoint marker is where the player aims to close it: from
// the aisle, a look at the marker of an open bin (or the cabin door) must meet
// that door within reach. The open bins' markers once hung in the bins' mouths,
// under the doors swung up: aimed at, they gave no CLOSE.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/WaypointMarker.h"
#include "game/interaction/PickDropController.h"
#include "game/interaction/PickableObject.h"
#include "engine/prefs/Prefs.h"
#include "support/RealSceneFixture.h"

using namespace engine;

namespace {

class BinMarkerAimTest : public testsupport::RealSceneFixture {
protected:
    void SetUp() override {
        Prefs::SetInt("Mission", 0);
        Prefs::SetInt("Level", 1);
        RealSceneFixture::SetUp();
    }
};

TEST_F(BinMarkerAimTest, ALookAtAnOpenDoorsMarkerFromTheAisleMeetsThatDoor) {
    auto& controller = game::PickDropController::Instance;
    ASSERT_TRUE(controller);
    GameObject* camera = rt.FindByPath("**/MainCamera");
    ASSERT_NE(camera, nullptr);
    // The eye over each bin's stand in the aisle (the door's stand for the cabin door).
    const float eyeY = camera->transform().position().y;
    const std::pair<const char*, const char*> doors[] = {{"compartmentDoors0", "scenarioStandBag0"},
                                                         {"compartmentDoors1", "scenarioStandBag1"},
                                                         {"compartmentDoors2", "scenarioStandBag2"},
                                                         {"mainDoor", "scenarioStandDoor"}};
    for (auto [doorName, standName] : doors) {
        SCOPED_TRACE(doorName);
        GameObject* door = rt.FindByPath(std::string("**/") + doorName);
        GameObject* stand = rt.FindByPath(std::string("**/") + standName);
        ASSERT_NE(door, nullptr);
        ASSERT_NE(stand, nullptr);
        auto* marker = door->GetComponent<WaypointMarker>();
        ASSERT_NE(marker, nullptr);
        const glm::vec3 s = stand->transform().position();
        // Standing a step short of the bin's row, and right under it.
        for (float back : {0.f, -0.8f}) {
            const glm::vec3 eye{s.x, eyeY, s.z + back};
            const glm::vec3 target = marker->worldPoint();
            RaycastHit hit;
            const bool met = Physics::Raycast(eye, glm::normalize(target - eye), hit, controller->rayDistance,
                                              controller->pickableLayer, QueryTriggerInteraction::Ignore);
            ASSERT_TRUE(met) << "nothing within reach from z " << eye.z;
            auto* found = hit.collider->gameObject().GetComponentInParent<game::PickableObject>(true);
            EXPECT_EQ(found ? &found->gameObject() : nullptr, door)
                << "from z " << eye.z << " the look met " << hit.collider->gameObject().name;
        }
    }
}

}  // namespace
