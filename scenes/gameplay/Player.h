#pragma once
// The player prefab: the monkey's body with its first-person controls, the
// main camera, the hands, the pick/drop controller and its HUD.
#include "engine/core/Scene.h"
#include "scenes/shell/GameShell.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {
class InteractKeys;
class PickDropController;
}  // namespace game

namespace scenes {

// What the player builder hands to the builders after it.
struct PlayerParts {
    engine::Transform* body = nullptr;       // carries the character controller
    engine::Transform* cameraRig = nullptr;  // the body's child that holds the camera
    engine::Camera* camera = nullptr;
    game::PickDropController* hands = nullptr;
    game::InteractKeys* keys = nullptr;  // the desktop's keys for the HUD's buttons
};

// Builds it at the start outside the aircraft, near the security area,
// facing the aircraft (-Z). With the shell, its handler gets the camera.
PlayerParts BuildPlayer(engine::Scene& scene, const ShellParts& shell = {});

}  // namespace scenes
