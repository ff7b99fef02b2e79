/*
 * Turns look, move and button input into body yaw, camera pitch and one CharacterController move
 * per frame. Awake fills in the missing references and reads the starting angles; after that each
 * Update applies look and actions first, then crouch, jump and gravity, the move, footsteps, and
 * last the camera position. yaw_ and pitch_ hold the look and are written over the transforms
 * every frame, so outside code must turn the player through SetLook or LookAt. Crouching is shared
 * through currentHeight_, which drives both the capsule and the camera height.
 */
#include "engine/input/FirstPersonController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/HeadBob.h"
#include "engine/input/Input.h"
#include "engine/input/LookPad.h"
#include "engine/input/MoveJoystick.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
// Brings an angle from 0..360 into -180..180. A camera looking slightly down may report 350;
// unconverted, the pitch clamp would make that 80, far up, instead of -10.
float Signed(float degrees) {
    return degrees > 180.f ? degrees - 360.f : degrees;
}
}  // namespace

CharacterController* FirstPersonController::characterController() const {
    return GetComponent<CharacterController>();
}

bool FirstPersonController::isGrounded() const {
    const CharacterController* cc = characterController();
    return cc && cc->isGrounded();
}

glm::vec3 FirstPersonController::velocity() const {
    const CharacterController* cc = characterController();
    return cc ? cc->velocity() : glm::vec3(0.f);
}

void FirstPersonController::Awake() {
    Input::EnsureSystem();
    Resolve();
}

// The order matters: the camera supplies the default cameraRoot, and cameraRoot is where a HeadBob
// is looked for second. References that are already set are left alone.
void FirstPersonController::Resolve() {
    CharacterController* cc = characterController();
    if (!cc) {
        cc = &gameObject().AddComponent<CharacterController>();
        cc->height = standingHeight;
        cc->radius = 0.3f;
        // Half the height puts the bottom of the capsule at the transform origin, so the origin is
        // at the feet.
        cc->center = {0.f, standingHeight * 0.5f, 0.f};
    }
    // Taken from the component, since one that already existed may have another height;
    // UpdateCrouch blends on from there.
    currentHeight_ = cc->height;
    if (!playerCamera)
        if (Camera* cam = GetComponentInChildren<Camera>(true)) playerCamera = cam;
    if (!cameraRoot && playerCamera) cameraRoot = &playerCamera->transform();
    if (cameraRoot.get() == &transform()) cameraRoot.Reset();  // the body itself never pitches
    if (!joystick) {
        MoveJoystick* j = GetComponent<MoveJoystick>();
        joystick = j ? j : &gameObject().AddComponent<MoveJoystick>();
    }
    if (!lookPad) {
        LookPad* l = GetComponent<LookPad>();
        lookPad = l ? l : &gameObject().AddComponent<LookPad>();
    }
    if (!headBob) {
        HeadBob* h = GetComponent<HeadBob>();
        if (!h && cameraRoot) h = cameraRoot->gameObject().GetComponent<HeadBob>();
        headBob = h;
    }
    yaw_ = Signed(transform().eulerAngles().y);
    if (cameraRoot) {
        pitch_ = std::clamp(Signed(cameraRoot->localEulerAngles().x), -maxPitch, maxPitch);
        cameraBase_ = cameraRoot->localPosition;
        cameraBaseKnown_ = true;
    }
}

void FirstPersonController::ApplyLook() {
    transform().SetRotation(QuatFromEuler({0.f, yaw_, 0.f}));
    if (cameraRoot) cameraRoot->localRotation = QuatFromEuler({pitch_, 0.f, 0.f});
}

void FirstPersonController::SetLook(float yawDegrees, float pitchDegrees) {
    // remainder keeps the yaw within -180..180, so 270 becomes -90 and long turning never builds
    // up a large number.
    yaw_ = std::remainder(yawDegrees, 360.f);
    pitch_ = std::clamp(pitchDegrees, -maxPitch, maxPitch);
    ApplyLook();
}

void FirstPersonController::LookAt(const glm::vec3& point) {
    // The eye moves a little as the body turns when the camera sits off-axis; twice is plenty.
    for (int i = 0; i < 2; ++i) {
        const Transform* eyeT = playerCamera ? &playerCamera->transform()
                                : cameraRoot ? cameraRoot.get()
                                             : nullptr;
        const glm::vec3 eye = eyeT ? eyeT->position() : transform().position();
        const glm::vec3 d = point - eye;
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        // A point at the eye itself gives no direction, so the present look stays.
        if (flat < 1e-6f && std::abs(d.y) < 1e-6f) return;
        // Yaw 0 faces -Z and positive yaw turns left: a point straight along +X gives atan2(-1,
        // 0), which is -90. Directly above or below, the old yaw is kept.
        if (flat >= 1e-6f) yaw_ = glm::degrees(std::atan2(-d.x, -d.z));
        pitch_ = std::clamp(glm::degrees(std::atan2(d.y, flat)), -maxPitch, maxPitch);
        ApplyLook();
    }
}

void FirstPersonController::Teleport(const glm::vec3& worldPosition) {
    CharacterController* cc = characterController();
    const bool wasEnabled = cc && cc->enabled();
    // Only a controller that was on is switched back on, so one disabled by the caller stays
    // disabled.
    if (wasEnabled) cc->SetEnabled(false);
    transform().SetPosition(worldPosition);
    if (wasEnabled) cc->SetEnabled(true);
    vertical_ = 0.f;
    // The next Update that ends on the ground raises onLand, even when the body was standing
    // before the teleport.
    wasGrounded_ = false;
}

// Needs a CharacterController; Update returns before this call when there is none.
void FirstPersonController::UpdateCrouch(bool wantCrouch, float dt) {
    CharacterController* cc = characterController();
    float target = wantCrouch ? crouchHeight : standingHeight;
    if (!wantCrouch && currentHeight_ < standingHeight - 1e-4f) {
        // Stand up only where there is room above the head.
        const glm::vec3 feet = transform().position() + glm::vec3(0.f, cc->center.y - cc->height * 0.5f, 0.f);
        // Centre of the capsule's top sphere. With the default heights and radius 0.3, a crouched
        // body casts from 0.8 above the feet, over the missing 0.7 plus the skin width.
        const glm::vec3 top = feet + glm::vec3(0.f, currentHeight_ - cc->radius, 0.f);
        const float room = standingHeight - currentHeight_ + cc->skinWidth;
        RaycastHit hit;
        // When blocked, the present height becomes the target, so the body neither rises nor
        // sinks. The slimmer sphere keeps a wall beside the body from counting as a ceiling.
        if (Physics::SphereCast(top, cc->radius * 0.9f, {0.f, 1.f, 0.f}, hit, room)) target = currentHeight_;
    }
    // Follows the target, not the present height: rising with room counts as standing at once,
    // while a body held down by a ceiling keeps crouch speed and cannot jump.
    crouching_ = target < standingHeight - 1e-4f;
    const float range = std::max(standingHeight - crouchHeight, 1e-3f);
    // The defaults give 8 * 0.7 = 5.6 metres per second, so a full change takes 0.125 s. The lower
    // limit on range keeps the step above zero when both heights are equal.
    const float stepAmount = crouchBlendSpeed * range * dt;
    currentHeight_ = currentHeight_ < target ? std::min(target, currentHeight_ + stepAmount)
                                             : std::max(target, currentHeight_ - stepAmount);
    if (std::abs(cc->height - currentHeight_) > 1e-5f) {
        // The feet stay put and only the top moves: going from 1.8 to 1.1 shifts the centre from
        // 0.9 to 0.55.
        const float feetY = cc->center.y - cc->height * 0.5f;
        cc->height = currentHeight_;
        cc->center.y = feetY + currentHeight_ * 0.5f;
    }
}

void FirstPersonController::UpdateCamera() {
    if (!cameraRoot) return;
    // Covers a cameraRoot assigned after Resolve has run; its position at this moment becomes the
    // rest position.
    if (!cameraBaseKnown_) {
        cameraBase_ = cameraRoot->localPosition;
        cameraBaseKnown_ = true;
    }
    const glm::vec3 bob = headBob ? headBob->offset() : glm::vec3(0.f);
    // Built from the rest position each time, so bob and crouch never add up over frames. Fully
    // crouched, the default camera sits 0.7 lower.
    cameraRoot->localPosition = cameraBase_ - glm::vec3(0.f, standingHeight - currentHeight_, 0.f) + bob;
}

void FirstPersonController::Update() {
    CharacterController* cc = characterController();
    const float dt = Time::deltaTime();

    if (lookEnabled && lookPad) {
        const glm::vec2 d = lookPad->Evaluate();
        yaw_ = std::remainder(yaw_ - d.x, 360.f);
        pitch_ = std::clamp(pitch_ + d.y, -maxPitch, maxPitch);
    }
    ApplyLook();
    UpdateActions();
    if (!cc || !cc->isActiveAndEnabled()) {
        // Dropped here so that a press made without a working body does not cause a jump later.
        jumpButton = false;
        return;
    }

    running_ = runButton || Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift) ||
               Input::GetGamepadButton(GamepadButton::LeftStick);
    const bool wantCrouch = crouchButton || Input::GetKey(KeyCode::LeftControl) ||
                            Input::GetKey(KeyCode::RightControl) ||
                            Input::GetGamepadButton(GamepadButton::East);
    // Must come before the speed choice and the jump test, which both read crouching_.
    UpdateCrouch(wantCrouch, dt);
    const bool jump =
        jumpButton || Input::GetKeyDown(KeyCode::Space) || Input::GetGamepadButtonDown(GamepadButton::South);
    // Cleared in the air too, so an early press is not saved up for the landing.
    jumpButton = false;

    glm::vec2 move(0.f);
    if (movementEnabled && joystick) move = joystick->Evaluate();
    const float speed = crouching_ ? crouchSpeed : running_ ? runSpeed : walkSpeed;
    const glm::quat body = QuatFromEuler({0.f, yaw_, 0.f});
    const glm::vec3 horizontal =
        (body * glm::vec3(0.f, 0.f, -1.f) * move.y + body * glm::vec3(1.f, 0.f, 0.f) * move.x) * speed;

    bool grounded = cc->isGrounded();
    if (grounded) {
        // A little downward speed keeps it pressed to the ground and to slopes.
        if (vertical_ < 0.f) vertical_ = -2.f;
        if (jump && !crouching_) {
            // Take-off speed that just reaches jumpHeight: sqrt(2 * 9.81 * 0.8) is about 3.96 m/s.
            vertical_ = std::sqrt(2.f * gravity * std::max(jumpHeight, 0.f));
            onJump.Invoke();
        }
    } else {
        vertical_ -= gravity * dt;
    }
    const CollisionFlags flags = cc->Move((horizontal + glm::vec3(0.f, vertical_, 0.f)) * dt);
    // Without this the body would hang under a ceiling until gravity had used up the upward speed.
    if (HasFlag(flags, CollisionFlags::Above) && vertical_ > 0.f) vertical_ = 0.f;
    // Asked again because the move may have landed the body or carried it off an edge.
    grounded = cc->isGrounded();
    if (grounded && !wasGrounded_) onLand.Invoke();
    wasGrounded_ = grounded;

    const glm::vec3 v = cc->velocity();
    const float flatSpeed = std::sqrt(v.x * v.x + v.z * v.z);
    const bool walking = grounded && flatSpeed > 0.1f && dt > 0.f;
    // Share of a stride walked this frame: 2.5 m/s for 0.028 s is 0.07 m, or 0.1 of a 0.7 m
    // stride. The lower limit avoids dividing by zero.
    const float steps = walking ? flatSpeed * dt / std::max(stepDistance, 0.05f) : 0.f;
    stepProgress_ += steps;
    // A loop, so a long frame that covers several strides raises each footstep; the remainder
    // carries over.
    while (stepProgress_ >= 1.f) {
        stepProgress_ -= 1.f;
        onFootstep.Invoke();
    }
    // Comes before UpdateCamera, which reads the new offset.
    if (headBob) headBob->Advance(steps, walking, dt);
    UpdateCamera();
}

void FirstPersonController::UpdateActions() {
    // The mouse shoots only while the game holds the pointer; otherwise a
    // click belongs to the interface and to world taps.
    const bool shoot = shootButton ||
                       (Input::pointerCaptured() && Input::GetMouseButtonDown(MouseButton::Left)) ||
                       Input::GetGamepadButtonDown(GamepadButton::RightShoulder);
    const bool reload = reloadButton || Input::GetKeyDown(KeyCode::R) ||
                        Input::GetGamepadButtonDown(GamepadButton::LeftShoulder);
    // Cleared before the events are raised, so a request made by a handler lasts until the next
    // frame.
    shootButton = false;
    reloadButton = false;
    if (shoot) onShoot.Invoke();
    if (reload) onReload.Invoke();
}

}  // namespace engine
