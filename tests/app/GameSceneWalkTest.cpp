/*
 * Places the player at three stands in the level and walks the body towards whatever lies within
 * reach in four directions. A ray measures the gap, a scripted walk tries to cross it, and the
 * distance covered must stay below the gap. The body is put back after a walk, so the next
 * direction starts from the same spot.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/FirstPersonController.h"
#include "engine/input/PlayerControl.h"
#include "engine/physics/Physics.h"
#include "scenes/BuildList.h"
#include "support/RealSceneFixture.h"

using namespace engine;

namespace {

// The real gameplay scene: the scripted stick walks the player through the
// character controller, so the level's walls stop it.
class GameSceneWalkTest : public testsupport::RealSceneFixture {
protected:
    Transform& Body() { return PlayerControl::FindPlayer()->transform(); }
};

TEST_F(GameSceneWalkTest, GotoPlacesTheBodyAndWallsStopAWalk) {
    ASSERT_NE(PlayerControl::FindPlayer(), nullptr);
    int wallsTried = 0;
    const char* stands[] = {"**/scenarioStandDoor", "**/scenarioStandSecurity", "**/scenarioStandBag0"};
    for (const char* stand : stands) {
        SCOPED_TRACE(stand);
        GameObject* marker = rt.FindByPath(stand);
        ASSERT_NE(marker, nullptr);
        ASSERT_TRUE(PlayerControl::PlayerGoto(marker->transform().position()));
        rt.RunFrames(10);
        // Height is left out, since the body may settle up or down in those ten frames.
        EXPECT_LT(
            glm::distance(glm::vec2(Body().position().x, Body().position().z),
                          glm::vec2(marker->transform().position().x, marker->transform().position().z)),
            0.3f);

        // Face each way in turn; whatever stands within reach must hold the body back.
        for (float yaw : {0.f, 90.f, 180.f, 270.f}) {
            const glm::vec3 start = Body().position();
            const glm::vec3 dir = QuatFromEuler({0, yaw, 0}) * glm::vec3(0, 0, -1);
            ASSERT_TRUE(PlayerControl::PlayerLook(start + dir * 5.f + glm::vec3(0, 1.5f, 0)));
            RaycastHit wall;
            // The player's own layer bit is cleared, or the ray, which starts within the body,
            // could report the player as the wall.
            const uint32_t solid = Physics::kDefaultRaycastLayers & ~(1u << LayerMask::NameToLayer("Player"));
            // Nothing within 4 units means an open direction, which is skipped and not counted.
            if (!Physics::Raycast(start + glm::vec3(0, 0.9f, 0), dir, wall, 4.f, solid)) continue;
            ++wallsTried;
            PlayerControl::ScriptedMove(1.f, 0.f, 4.f);  // far more than the gap at walking pace
            rt.RunFor(4.2f);
            // Only progress along dir counts: 1.2 forward and 0.5 sideways along a wall gives 1.2.
            const float travelled = glm::dot(Body().position() - start, dir);
            EXPECT_LT(travelled, wall.distance)
                << "yaw " << yaw << " walked through " << wall.collider->name();
            ASSERT_TRUE(PlayerControl::PlayerGoto(start));
            rt.RunFrames(5);
        }
    }
    // Three stands by four yaws allow 12 tries; the minimum stops the test passing because the
    // rays hit nothing.
    EXPECT_GE(wallsTried, 4) << "the stands should have walls or furniture within reach";
}

}  // namespace
