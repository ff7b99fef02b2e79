/*
 * Keeps the list of the boarding mission's bags and carries out the state changes of a pickable or
 * closable object. A bag joins MissionObjects when it is enabled during the boarding stage or when
 * SetMissionObject(true) is called, and leaves it when it is disabled, unflagged or dropped.
 * CompleteMissionDrop and MarkClosed settle the object's own state first and tell the
 * GameplayManager last.
 */
#include "game/interaction/PickableObject.h"

#include <algorithm>

#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/missions/GameplayManager.h"

namespace game {

SKYMONKEY_FIELDS(PickableObject, .Field("canBePicked", &PickableObject::canBePicked)
                                     .Field("cantBePicked", &PickableObject::cantBePicked)
                                     .Field("pickOnWatchVideo", &PickableObject::pickOnWatchVideo)
                                     .Field("isMissionObject", &PickableObject::isMissionObject)
                                     .Field("respectiveCompartment", &PickableObject::respectiveCompartment)
                                     .Field("isClosable", &PickableObject::isClosable)
                                     .Field("closedRotation", &PickableObject::closedRotation)
                                     .Field("isClosed", &PickableObject::isClosed)
                                     .Field("isPicked", &PickableObject::isPicked)
                                     .Field("outlined", [](const PickableObject& p) {
                                         // An object without an outline reads as false here.
                                         return p.outline && p.outline->enabled();
                                     }))

MissionStage PickableObject::SavedMissionStage() {
    // A fresh game is before boarding: no bag registers.
    constexpr MissionStage kWhenAbsent = MissionStage::SecurityCheck;
    return SavedStage::Read(kWhenAbsent);
}

// OnEnable and SetMissionObject can both add the same bag, so it is looked up first and the list
// holds it at most once.
void PickableObject::Register(PickableObject& p) {
    auto& set = MissionObjects;
    if (std::find(set.begin(), set.end(), &p) == set.end()) set.emplace_back(&p);
}

void PickableObject::Unregister(PickableObject& p) {
    // Entries of destroyed objects read as absent; drop them on the way.
    std::erase_if(MissionObjects, [&](const engine::Ref<PickableObject>& r) { return !r || r == &p; });
}

void PickableObject::Awake() {
    originalScaleValue = transform().localScale;
    if (!outline) outline = GetComponent<engine::Outline>();
}

void PickableObject::OnEnable() {
    // The saved stage is read at each enable; a flagged bag enabled in another stage is not
    // listed, and its outline is left as it was.
    if (IsBoardingMission() && isMissionObject) {
        Register(*this);
        SetOutline(true);
    }
}

void PickableObject::OnDisable() {
    Unregister(*this);
}

void PickableObject::SetOutline(bool value) {
    if (outline) outline->SetEnabled(value);
}

void PickableObject::SetMissionObject(bool value) {
    isMissionObject = value;
    if (value)
        Register(*this);
    else
        Unregister(*this);
    SetOutline(value);
}

void PickableObject::SetMissionObjectColliders(bool state) {
    // Outside the boarding mission only flagged bags get past this, which CompleteMissionDrop has
    // to respect in its order of calls.
    if (!isMissionObject && !IsBoardingMission()) return;
    for (auto* c : gameObject().GetComponentsInChildren<engine::Collider>(true))
        if (!c->isTrigger) c->SetEnabled(state);
}

void PickableObject::CompleteMissionDrop(engine::Transform* dropPoint) {
    if (!dropPoint) return;
    // The body is stopped and made kinematic first, so that leftover motion cannot carry the bag
    // away from the drop point.
    if (auto* rb = GetComponent<engine::Rigidbody>()) {
        rb->SetVelocity(glm::vec3(0.f));
        rb->SetAngularVelocity(glm::vec3(0.f));
        rb->isKinematic = true;
    }
    auto& t = transform();
    t.SetParent(dropPoint, false);
    // Written after the parenting, so these values are relative to the drop point: under one
    // scaled by 2 the object ends up at scale 2.
    t.localPosition = glm::vec3(0.f);
    t.localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
    t.localScale = glm::vec3(1.f);
    isPicked = false;
    // Must come before the bag flag is cleared: outside the boarding stage an unflagged object is
    // turned away, and its colliders would stay as they were.
    SetMissionObjectColliders(true);
    SetMissionObject(false);
    SetOutline(false);
    if (respectiveCompartment) respectiveCompartment->SetOutline(false);
    if (GameplayManager::instance) GameplayManager::instance->OnMissionObjectDropped(*this);
}

void PickableObject::MarkClosed() {
    isClosed = true;
    SetOutline(false);
    if (GameplayManager::instance) GameplayManager::instance->OnCompartmentClosed(*this);
}

}  // namespace game
