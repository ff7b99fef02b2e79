/*
 * Walks one passenger with a per-frame coroutine and switches its belongings, outlines and
 * animator parameters. MoveToTarget and MoveToPoint both go through StartWalk, which ends the
 * previous walk and stores speed, reach distance and callback in members that MoveRoutine reads as
 * it runs. walking_, walkRoutine_ and walkId_ describe the walk in progress. On arrival
 * MoveRoutine clears that state first and then calls the callback, which may start another walk or
 * deactivate the passenger.
 */
#include "game/missions/SecurityNPC.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Outline.h"
#include "game/missions/SecurityMissionManager.h"

namespace game {

SKYMONKEY_FIELDS(SecurityNPC, .Field("hasPermissionableItems", &SecurityNPC::hasPermissionableItems)
                                  .Field("isWalking", [](const SecurityNPC& n) { return n.isWalking(); }))

void SecurityNPC::OnDisable() {
    // Being disabled ends the walk without reporting an arrival, and isWalking() turns false.
    StopMovement();
}

void SecurityNPC::FindMissingParts() {
    if (!outline) outline = GetComponent<engine::Outline>();
    if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
}

void SecurityNPC::Initialize(SecurityMissionManager* manager, engine::Ref<engine::Transform> target,
                             engine::Ref<engine::Transform> accepted,
                             engine::Ref<engine::Transform> rejected) {
    manager_ = manager;
    targetPoint_ = target;
    acceptedPoint_ = accepted;
    rejectedPoint_ = rejected;
    // Has to come before the calls below: SetOutline and SetWalking do nothing while outline and
    // animator are unset.
    FindMissingParts();
    HideItems();
    SetOutline(false);
    SetWalking(false);
}

void SecurityNPC::ResetForNewCheck() {
    StopMovement();
    HideItems();
    SetOutline(false);
    SetWalking(false);
}

void SecurityNPC::ShowItems() {
    for (auto& item : belongings) {
        if (!item) continue;
        item->SetActive(true);
        SetItemOutline(*item, true);
    }
}

void SecurityNPC::HideItems() {
    for (auto& item : belongings) {
        if (!item) continue;
        SetItemOutline(*item, false);
        item->SetActive(false);
    }
}

void SecurityNPC::SetItemOutline(engine::GameObject& item, bool value) {
    if (auto* o = item.GetComponent<engine::Outline>()) o->SetEnabled(value);
}

void SecurityNPC::SetOutline(bool value) {
    if (outline) outline->SetEnabled(value);
}

void SecurityNPC::SetWalking(bool value) {
    if (animator && !walkParameter.empty()) animator->SetBool(walkParameter, value);
}

void SecurityNPC::TriggerAngry() {
    if (!animator || angryParameter.empty()) return;
    // Clears a trigger still pending from before, so it is set afresh.
    animator->ResetTrigger(angryParameter);
    animator->SetTrigger(angryParameter);
}

void SecurityNPC::MoveToTarget(engine::Ref<engine::Transform> target, float speed, float distance,
                               ReachedCallback callback) {
    StartWalk(target, speed, distance, std::move(callback), true);
}

void SecurityNPC::MoveToPoint(engine::Ref<engine::Transform> destination, float speed, float distance,
                              ReachedCallback callback) {
    StartWalk(destination, speed, distance, std::move(callback), false);
}

void SecurityNPC::StartWalk(engine::Ref<engine::Transform> destination, float speed, float distance,
                            ReachedCallback callback, bool isInspectionTarget) {
    // Returns before StopMovement, so a walk in progress carries on and the new callback is
    // dropped without being called.
    if (!destination) {
        engine::Log::Warning("SecurityNPC: Destination is not assigned.");
        return;
    }
    // Must precede the assignments below, because it also clears reachedCallback_.
    StopMovement();
    moveSpeed_ = speed;
    reachDistance_ = distance;
    reachedCallback_ = std::move(callback);
    SetWalking(true);
    if (!isActiveAndEnabled()) return;  // a hidden passenger cannot walk
    // The number tells this walk from one started by its own callback. If walk 5 arrives at once
    // and its callback starts walk 6, walking_ is true again but walkId_ is 6, so the handle of
    // walk 5 does not overwrite the newer one.
    const uint64_t walk = ++walkId_;
    walking_ = true;
    engine::RoutineHandle h = StartRoutine(MoveRoutine(destination, isInspectionTarget));
    // A walk that arrives in its first step has already finished here.
    if (walking_ && walk == walkId_) walkRoutine_ = h;
}

// Drops the callback uncalled, so whoever started the walk hears nothing of its end. Calling it
// with no walk running is harmless.
void SecurityNPC::StopMovement() {
    if (walkRoutine_) StopRoutine(walkRoutine_);
    walkRoutine_ = {};
    walking_ = false;
    reachedCallback_ = nullptr;
    SetWalking(false);
}

engine::Routine SecurityNPC::MoveRoutine(engine::Ref<engine::Transform> destination,
                                         bool isInspectionTarget) {
    engine::Transform& self = transform();
    // The destination is read anew each frame, so a moving one is followed. If it goes away, the
    // loop ends and the arrival steps still run, without the final placement.
    while (destination) {
        glm::vec3 offset = destination->position() - self.position();
        // Distance is measured on the ground plane: an offset of (3, 2, 4) counts as 5. The height
        // is taken over only by the placement at the end.
        offset.y = 0.f;
        float d = glm::length(offset);
        if (d <= reachDistance_) break;
        if (d * d > 0.001f) {
            glm::vec3 dir = d > 0.00001f ? offset / d : glm::vec3(0.f);
            glm::vec3 step = dir * moveSpeed_ * engine::Time::deltaTime();
            // Keeps a long frame from overshooting: at speed 2 and 0.1 s the step is 0.2, so with
            // 0.16 left the passenger moves by exactly the offset.
            self.SetPosition(self.position() + (glm::length(step) > d ? offset : step));
            if (rotateTowardsMovement && d > 0.00001f) {
                glm::quat facing = glm::quatLookAt(dir, glm::vec3(0.f, 1.f, 0.f));
                // Turns part of the way each frame: a fifth at 0.02 s, the whole way from 0.1 s
                // on.
                float k = std::clamp(engine::Time::deltaTime() * 10.f, 0.f, 1.f);
                self.SetRotation(glm::slerp(self.rotation(), facing, k));
            }
        }
        co_await engine::NextFrame();
    }
    if (destination) self.SetPositionAndRotation(destination->position(), destination->rotation());
    SetWalking(false);
    if (isInspectionTarget) TriggerAngry();
    // Cleared before the callback, so that a StopMovement called from it does not try to stop the
    // routine that is running it.
    walkRoutine_ = {};
    walking_ = false;
    // Moved to a local because the callback may lead to StopMovement, which empties
    // reachedCallback_ and would destroy the function during its own call.
    ReachedCallback callback = std::move(reachedCallback_);
    reachedCallback_ = nullptr;
    if (callback) callback(*this);
}

}  // namespace game
