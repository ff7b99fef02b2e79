#pragma once
// PickableObject: the marker of everything the player can target with the
// crosshair, objects to pick up and doors to close alike. Missions read and
// write its flags and place it at drop points (CompleteMissionDrop) or mark a
// door closed (MarkClosed).
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/render/Outline.h"
#include "game/state/MissionStage.h"

namespace game {

class PickableObject : public engine::Behaviour {
public:
    // The boarding mission's bags that are currently registered.
    static inline std::vector<engine::Ref<PickableObject>> MissionObjects;

    bool canBePicked = true;
    bool cantBePicked = false;  // a mission's veto
    bool pickOnWatchVideo = false;
    bool isMissionObject = false;  // a boarding-mission bag
    engine::Ref<PickableObject> respectiveCompartment;

    bool isClosable = false;        // a door: closed, never picked
    glm::vec3 closedRotation{0.f};  // local Euler degrees of the closed door
    float closeDuration = 0.5f;
    bool isClosed = false;

    engine::Ref<engine::Transform> holdPoint;  // none: the controller's transform
    glm::vec3 scaleValue{1.f};                 // local scale while held
    glm::vec3 originalScaleValue{1.f};         // taken when the component is created
    bool isPicked = false;

    engine::Event<> OnPicked;
    engine::Event<> OnDropped;
    engine::Event<> OnInteracted;  // a pick attempt on something that cannot be picked

    engine::Ref<engine::Outline> outline;  // the one on this object unless set

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetOutline(bool value);
    bool HasOutline() const { return bool(outline); }
    bool CanBePicked() const { return canBePicked && !cantBePicked && !isClosable; }
    bool CanBeClosed() const { return isClosable && !isClosed; }

    void SetMissionObject(bool value);
    // Only for bags or during the boarding mission: switches every solid
    // collider of the object and its children (inactive ones too).
    void SetMissionObjectColliders(bool state);
    // Places a bag at its drop point and tells the gameplay manager.
    void CompleteMissionDrop(engine::Transform* dropPoint);
    // The door is closed: outline off, the gameplay manager is told.
    void MarkClosed();

    // The saved mission stage as this component reads it.
    static MissionStage SavedMissionStage();
    static bool IsBoardingMission() { return SavedMissionStage() == MissionStage::Boarding; }

private:
    static void Register(PickableObject& p);
    static void Unregister(PickableObject& p);
};

}  // namespace game
