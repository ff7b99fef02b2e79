#pragma once
// PickDropController: the player's hands. Every frame it casts a ray from the
// main camera and, through the mission hook table (MissionHooks.h), decides
// whether the object under the crosshair is a pick target, a door to close or
// nothing; it carries a picked object at a hold point, drops and throws it,
// closes doors, and lets mission code take the held object out of the
// player's hands. Lives under the player's body; one per scene (Instance).
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneInstance.h"
#include "engine/core/ScopedConnection.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace engine {
class CharacterController;
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class PickableObject;

class PickDropController : public engine::Behaviour {
public:
    static inline engine::SceneInstance<PickDropController> Instance;

    float rayDistance = 3.f;
    uint32_t pickableLayer = 0;  // set per scene; must include "Pickable"

    engine::Ref<engine::Button> pickBtn;
    engine::Ref<engine::Button> dropBtn;
    engine::Ref<engine::Button> altButton;  // close
    engine::Ref<engine::Image> cursorImage;
    glm::vec4 normalColor{1.f, 1.f, 1.f, 1.f};
    glm::vec4 highlightColor{0.f, 1.f, 0.f, 1.f};

    engine::Event<> onPickObject;
    engine::Event<> onDropObject;

    engine::Ref<engine::Image> fillImage;
    float fillDuration = 1.f;
    float throwForce = 5.f;
    float maxThrowDistance = 10.f;
    std::string pickedLayerName = "Items";
    std::string droppedLayerName = "Pickable";

    bool isHolding = false;
    engine::Ref<engine::GameObject> heldObject;
    engine::Ref<engine::Rigidbody> heldObjectRb;
    engine::Ref<PickableObject> targetedObject;
    engine::Ref<PickableObject> lastTargetedObject;

    engine::Event<> onFillComplete;

    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::CharacterController> characterController;
    std::vector<std::pair<engine::Ref<engine::Collider>, bool>> heldColliderTriggerStates;

    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- used by missions ----
    PickableObject* GetHeldObject() const;
    PickableObject* GetHeldPickableObject() const { return GetHeldObject(); }
    // For mission code that has already put the held object somewhere.
    void ClearHeldObjectAfterMissionDrop();
    // Hands the held object over to a delivery point.
    void CompleteMissionDelivery(PickableObject* objectToDeliver, engine::Transform* deliveryPoint);

    // ---- bound to the buttons ----
    void OnPickButtonPressed();
    void Drop();
    void OnCloseButtonPressed();

    // ---- the steps, public for the scene and tests ----
    void SetTarget(PickableObject& target);
    void ClearTarget();
    // Restores the outline the object keeps when not under the crosshair.
    void DisableTemporaryOutline(PickableObject& target);
    void CallWatchVideo();
    void WatchVideoPick();
    void FillFinished();
    void CallPickCode();
    bool TryPick(PickableObject* target);
    void SetLayerRecursively(engine::GameObject* object, const std::string& layerName);

private:
    void ShowButton(const engine::Ref<engine::Button>& button, bool shown);
    void SetCursorColor(const glm::vec4& color);
    void SetFill(float amount);
    void HideAllButtons();
    // Undoes what holding did to the colliders: collision ignoring with the
    // body and the trigger flags.
    void RestoreHeldColliders(engine::GameObject& object);
    void ForgetHeld();

    engine::Routine FillRoutine();
    engine::Routine ThrowLimitRoutine(engine::Ref<engine::Rigidbody> body, float distance);
    engine::Routine CloseRoutine(engine::Ref<PickableObject> door, bool ownedByMission);
    engine::Routine ReleaseLayerRoutine(engine::Ref<engine::GameObject> object);

    std::vector<engine::ScopedConnection> buttonConnections_;
    // Doors swinging shut now, each until its swing ends (unscaled clock).
    std::vector<std::pair<engine::Ref<PickableObject>, double>> closing_;
};

}  // namespace game
