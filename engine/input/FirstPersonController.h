#pragma once
// FirstPersonController: walks, runs, crouches and jumps the player's body
// through its CharacterController and turns it: body yaw on this object,
// camera pitch on cameraRoot (clamped to +-maxPitch). Movement comes from the
// MoveJoystick, turning from the LookPad (both found on this object, or added
// when missing); on-screen buttons set the action fields. Desktop: WASD or
// arrows, mouse look, Space jumps, Shift runs, Ctrl crouches; a controller's
// sticks move and look, South jumps, East crouches, the left stick runs.
// onFootstep is raised once per stride while it walks on the ground.
// Shot and reload are plain requests for whatever weapon the player carries:
// onShoot / onReload are raised once per press (shootButton / reloadButton,
// the left mouse button while the pointer is held, R, or the controller's
// right / left shoulder), also while airborne or without a body.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;
class CharacterController;
class HeadBob;
class LookPad;
class MoveJoystick;
class Transform;

class FirstPersonController : public Behaviour {
public:
    float walkSpeed = 2.5f;    // m/s
    float runSpeed = 5.f;      // m/s
    float crouchSpeed = 1.2f;  // m/s
    float gravity = 9.81f;     // m/s^2, downwards
    float jumpHeight = 0.8f;   // metres
    float standingHeight = 1.8f;
    float crouchHeight = 1.1f;
    float maxPitch = 80.f;      // degrees either way
    float stepDistance = 0.7f;  // metres per footstep
    float crouchBlendSpeed = 8.f;

    Ref<Transform> cameraRoot;  // pitches; defaults to the camera's transform
    Ref<Camera> playerCamera;   // defaults to the first camera below this object
    Ref<MoveJoystick> joystick;
    Ref<LookPad> lookPad;
    Ref<HeadBob> headBob;  // optional; found on this object or the camera root

    // On-screen buttons. jumpButton asks for one jump and is cleared when read.
    bool jumpButton = false;
    bool runButton = false;
    bool crouchButton = false;
    // Each asks for one shot / one reload and is cleared when read.
    bool shootButton = false;
    bool reloadButton = false;
    bool movementEnabled = true;
    bool lookEnabled = true;

    Event<> onFootstep;
    Event<> onJump;
    Event<> onLand;
    Event<> onShoot;
    Event<> onReload;

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    bool isGrounded() const;
    bool isRunning() const { return running_; }
    bool isCrouching() const { return crouching_; }
    glm::vec3 velocity() const;
    CharacterController* characterController() const;

    // Turns body and camera at once (degrees; pitch positive looks up).
    void SetLook(float yawDegrees, float pitchDegrees);
    // Turns so the camera looks at the point.
    void LookAt(const glm::vec3& worldPoint);
    // Places the body (its transform origin) there; falling speed is forgotten.
    void Teleport(const glm::vec3& worldPosition);

    void Awake() override;
    void Update() override;

private:
    void Resolve();
    void ApplyLook();
    void UpdateCrouch(bool wantCrouch, float dt);
    void UpdateCamera();
    void UpdateActions();

    float yaw_ = 0.f, pitch_ = 0.f;
    float vertical_ = 0.f;
    float stepProgress_ = 0.f;
    bool running_ = false, crouching_ = false;
    bool wasGrounded_ = false;
    float currentHeight_ = 0.f;
    glm::vec3 cameraBase_{0.f};
    bool cameraBaseKnown_ = false;
};

}  // namespace engine
