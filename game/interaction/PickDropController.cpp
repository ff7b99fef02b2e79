/*
 * Turns the crosshair and three buttons into picking, throwing and door closing. Update keeps
 * targetedObject current while the hands are empty, and the button handlers act on it; a pick
 * passes the mission hooks and an optional fill and rewarded ad before CallPickCode and TryPick.
 * Holding is a state shared by isHolding, heldObject, heldObjectRb and heldColliderTriggerStates,
 * which Drop, CompleteMissionDelivery and ClearHeldObjectAfterMissionDrop each end in their own
 * way. Timed work runs in routines, which recheck the objects they were given after waiting.
 */
#include "game/interaction/PickDropController.h"

#include <algorithm>

#include "engine/core/FieldTable.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MG_AdController.h"
#include "game/interaction/MissionHooks.h"
#include "game/interaction/PickableObject.h"
#include "game/interaction/PlayerHandController.h"
#include "game/state/MG_GameHandler.h"

namespace game {

SKYMONKEY_FIELDS(PickDropController, .Field("isHolding", &PickDropController::isHolding)
                                         .Field("heldObject", &PickDropController::heldObject)
                                         .Field("targetedObject", &PickDropController::targetedObject)
                                         .Field("rayDistance", &PickDropController::rayDistance)
                                         .Field("throwForce", &PickDropController::throwForce))

namespace {

constexpr int kPickSound = 6;
constexpr int kDropSound = 7;
// Floor for a door's closeDuration, so that CloseRoutine does not divide by zero when the door is
// set to close in no time.
constexpr float kMinCloseDuration = 0.01f;
constexpr float kReleaseLayerDelay = 0.05f;

void PlayShellSound(int effect) {
    if (MG_GameHandler::instance) MG_GameHandler::instance->PlaySoundEffects(effect);
}

void SetCollidersEnabled(engine::GameObject& object, bool enabled) {
    for (auto* c : object.GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(enabled);
}

}  // namespace

// A controller that fails to claim Instance stays inert: Start and Update test the same claim, so
// it wires no buttons and casts no rays.
void PickDropController::Awake() {
    if (!Instance.Claim(*this)) return;
    // The camera is found in Start: while a scene wakes, it may not be enabled
    // yet, and a lookup that misses walks every object of the level.
    characterController = GetComponentInParent<engine::CharacterController>(true);
}

void PickDropController::Start() {
    if (!Instance.Is(*this)) return;
    if (!mainCamera) mainCamera = engine::Camera::main();
    SetFill(0.f);
    // FillRoutine reaches the ad step only through this event, so without the listener a finished
    // fill would lead to nothing.
    onFillComplete.AddListener([this] { FillFinished(); });
    // The connections go when we do.
    if (pickBtn)
        buttonConnections_.push_back(pickBtn->onClick.AddListener([this] { OnPickButtonPressed(); }));
    if (dropBtn) buttonConnections_.push_back(dropBtn->onClick.AddListener([this] { Drop(); }));
    if (altButton)
        buttonConnections_.push_back(altButton->onClick.AddListener([this] { OnCloseButtonPressed(); }));
    HideAllButtons();
    SetCursorColor(normalColor);
}

// ---------------------------------------------------------------- targeting

void PickDropController::Update() {
    if (!Instance.Is(*this)) return;
    if (isHolding && !heldObject) {
        // The held object was destroyed by someone else: free the hands
        // rather than leave the player stuck with a drop button that cannot work.
        ForgetHeld();
        isHolding = false;
        HideAllButtons();
    }
    // With full hands no ray is cast and no target is chosen; only the drop button is offered
    // until the hold ends.
    if (isHolding) {
        ShowButton(pickBtn, false);
        ShowButton(altButton, false);
        ShowButton(dropBtn, true);
        SetCursorColor(normalColor);
        return;
    }
    if (!mainCamera) mainCamera = engine::Camera::main();
    if (!mainCamera) return;

    const auto& cam = mainCamera->transform();
    glm::vec3 dir = cam.forward();
    const float len = glm::length(dir);
    // A forward vector of almost no length cannot be normalized. The direction becomes zero and
    // the ray below is skipped, which counts as looking at nothing.
    dir = len > 1e-5f ? dir / len : glm::vec3(0.f);

    engine::RaycastHit hit;
    PickableObject* found = nullptr;
    if (len > 1e-5f &&
        engine::Physics::Raycast(cam.position(), dir, hit, rayDistance, pickableLayer,
                                 engine::QueryTriggerInteraction::Ignore) &&
        hit.collider)
        found = hit.collider->gameObject().GetComponentInParent<PickableObject>(true);
    if (found)
        SetTarget(*found);
    else
        ClearTarget();
}

// Runs every frame the ray finds an object, so the hooks' answer is asked afresh and the buttons
// follow a mission change even while the crosshair stays still.
void PickDropController::SetTarget(PickableObject& target) {
    // The previous object gets its resting outline back only when the target really changed;
    // otherwise the highlight would be reset and set again each frame.
    if (lastTargetedObject && lastTargetedObject.get() != &target)
        DisableTemporaryOutline(*lastTargetedObject);
    targetedObject = &target;
    lastTargetedObject = &target;

    switch (MissionHookRegistry::Targeting(target)) {
        case TargetAnswer::CloseTarget:
            SetCursorColor(highlightColor);
            target.SetOutline(true);
            ShowButton(pickBtn, false);
            ShowButton(dropBtn, false);
            ShowButton(altButton, true);
            break;
        case TargetAnswer::PickTarget:
            SetCursorColor(highlightColor);
            target.SetOutline(true);
            ShowButton(pickBtn, true);
            ShowButton(dropBtn, false);
            ShowButton(altButton, false);
            break;
        case TargetAnswer::NotPickable:
            HideAllButtons();
            SetCursorColor(normalColor);
            // A mission object keeps whatever outline it has, since it may be marked even while it
            // cannot be picked.
            if (!target.isMissionObject) target.SetOutline(false);
            break;
        case TargetAnswer::Cleared:
            // The hooks can ask for the object to be treated as if nothing were under the
            // crosshair, so the target set above is dropped again.
            ClearTarget();
            break;
    }
}

void PickDropController::ClearTarget() {
    // The outline must be restored before the references are reset, as lastTargetedObject is the
    // only record of which object was highlighted.
    if (lastTargetedObject) DisableTemporaryOutline(*lastTargetedObject);
    targetedObject.Reset();
    lastTargetedObject.Reset();
    HideAllButtons();
    SetCursorColor(normalColor);
}

void PickDropController::DisableTemporaryOutline(PickableObject& target) {
    target.SetOutline(MissionHookRegistry::RestingOutline(target));
}

// --------------------------------------------------------------------- pick

void PickDropController::OnPickButtonPressed() {
    if (!targetedObject) return;
    PickableObject& target = *targetedObject;
    const auto hooks = MissionHookRegistry::Active();
    // Every hook may veto before any hook takes the object, hence two loops. An empty answer means
    // no opinion and passes on to the next hook; only an explicit false ends the press.
    for (auto* h : hooks) {
        auto answer = h->PickTarget(target);
        if (answer && !*answer) return;
    }
    for (auto* h : hooks) {
        // The first hook to take the object ends the ordinary pick, so neither the ad nor TryPick
        // follows.
        if (h->TakeInsteadOfPick(target)) {
            ClearTarget();
            return;
        }
    }
    if (!target.CanBePicked()) return;
    if (target.pickOnWatchVideo)
        CallWatchVideo();
    else
        CallPickCode();
}

void PickDropController::CallWatchVideo() {
    // With no image to fill there is nothing to show, so the ad step starts at once and
    // onFillComplete is not raised.
    if (!fillImage) {
        WatchVideoPick();
        return;
    }
    // A new fill replaces whatever the controller had running.
    StopAllRoutines();
    StartRoutine(FillRoutine());
}

// Fills the image over fillDuration in game time, then raises onFillComplete. With a duration of 1
// and frames of 0.25 the image shows 0.25, 0.5, 0.75 and 1; a duration of 0 skips the loop and
// completes at once.
engine::Routine PickDropController::FillRoutine() {
    SetFill(0.f);
    float elapsed = 0.f;
    while (elapsed < fillDuration) {
        elapsed += engine::Time::deltaTime();
        SetFill(std::clamp(fillDuration > 0.f ? elapsed / fillDuration : 1.f, 0.f, 1.f));
        co_await engine::NextFrame();
    }
    SetFill(1.f);
    onFillComplete.Invoke();
    SetFill(0.f);
}

void PickDropController::FillFinished() {
    WatchVideoPick();
}

void PickDropController::WatchVideoPick() {
    // The ad may outlast the scene, so the callback holds a Ref and tests it instead of using a
    // bare this.
    engine::Ref<PickDropController> self(this);
    AdsManager::ShowRewardedAd("Item_Pick_Env", [self] {
        if (self) self->CallPickCode();
    });
}

// Reads targetedObject again instead of being handed the one from the button press, because Update
// keeps running during the fill and the target may have changed or gone. The hooks are asked again
// for the same reason.
void PickDropController::CallPickCode() {
    if (!targetedObject) return;
    PickableObject& target = *targetedObject;
    for (auto* h : MissionHookRegistry::Active()) {
        if (h->TakeInsteadOfPick(target)) {
            ClearTarget();
            return;
        }
    }
    if (MG_AdController::Instance) MG_AdController::Instance->ShowAnalytics(target.gameObject().name);
    if (PlayerHandController::instance) PlayerHandController::instance->PlayPick();
    PlayShellSound(kPickSound);
    if (target.canBePicked) {
        TryPick(&target);
    } else {
        // An object that is not to be carried only reports the interaction; it never enters the
        // hands and no holding state is set.
        target.OnInteracted.Invoke();
        StartRoutine(ReleaseLayerRoutine(engine::Ref<engine::GameObject>(&target.gameObject())));
    }
}

// Waits 0.05 seconds so that the OnInteracted listeners act first, then puts the object on the
// dropped layer. It may have been destroyed by then, hence the test.
engine::Routine PickDropController::ReleaseLayerRoutine(engine::Ref<engine::GameObject> object) {
    co_await engine::Seconds(kReleaseLayerDelay);
    if (object) SetLayerRecursively(object.get(), droppedLayerName);
}

// Moves the target into the hands and returns whether it was taken. All refusals come before the
// first change, so a false result leaves both the object and the controller as they were.
bool PickDropController::TryPick(PickableObject* target) {
    if (isHolding || !target || target->isPicked || target->isClosable) return false;
    const auto hooks = MissionHookRegistry::Active();
    for (auto* h : hooks)
        if (h->RefusesPick(*target)) return false;
    // Rows 3 to 7 of the table; objects a mission alone decides about
    // (loose objects, luggage) are refused here by their own answer.
    if (!MissionHookRegistry::CanPickObject(*target)) return false;

    engine::GameObject& object = target->gameObject();
    auto* rb = object.GetComponent<engine::Rigidbody>();
    // Drop needs a Rigidbody to throw, and returns early without one, so an object lacking it must
    // not be picked up.
    if (!rb) {
        engine::Log::Warning("PickableObject '" + object.name + "' has no Rigidbody.");
        return false;
    }

    heldObject = &object;
    heldObjectRb = rb;
    if (!object.activeSelf()) object.SetActive(true);
    SetLayerRecursively(&object, pickedLayerName);
    // The motion is cleared and the body made kinematic so that physics does not pull the object
    // away from the hold point it is about to follow.
    rb->SetVelocity(glm::vec3(0.f));
    rb->SetAngularVelocity(glm::vec3(0.f));
    rb->isKinematic = true;
    // An object may name its own hold point; otherwise it hangs from this controller's transform.
    engine::Transform* hold = target->holdPoint ? target->holdPoint.get() : &transform();
    auto& t = object.transform();
    t.SetParent(hold, false);
    t.localPosition = glm::vec3(0.f);
    t.localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
    t.localScale = target->scaleValue;

    const bool keepColliders = MissionHookRegistry::KeepCollidersWhenHeld(*target);
    // Entries may remain from an object that was collected at once, as that path does not restore
    // them.
    heldColliderTriggerStates.clear();
    for (auto* c : object.GetComponentsInChildren<engine::Collider>(true)) {
        c->SetEnabled(keepColliders);
        if (characterController) engine::Physics::IgnoreCollision(*c, *characterController, true);
        // The flag must be recorded before the next line overwrites it, or RestoreHeldColliders
        // would turn solid colliders into triggers for good.
        heldColliderTriggerStates.emplace_back(engine::Ref<engine::Collider>(c), c->isTrigger);
        c->isTrigger = true;
    }

    // The holding state is complete before the hooks run, so a hook that calls GetHeldObject from
    // OnPicked already finds this object.
    isHolding = true;
    target->isPicked = true;
    target->SetOutline(false);

    bool collected = false;
    for (auto* h : hooks) {
        // The first hook to answer Collected ends the round; the hooks after it are not told of
        // the pick.
        if (h->OnPicked(*target) == PickOutcome::Collected) {
            collected = true;
            break;
        }
    }
    if (collected) {
        // Collected at once: it never stays in the hands. Its trigger flags
        // and collision ignoring stay as holding left them.
        target->isPicked = false;
        t.SetParent(nullptr, true);
        object.SetActive(false);
        SetCollidersEnabled(object, true);
        SetLayerRecursively(&object, droppedLayerName);
        ForgetHeld();
        isHolding = false;
        HideAllButtons();
        SetCursorColor(normalColor);
        return true;
    }

    // The target is forgotten without ClearTarget, which would apply the resting outline to the
    // object now in the hands.
    targetedObject.Reset();
    lastTargetedObject.Reset();
    SetCursorColor(normalColor);
    ShowButton(pickBtn, false);
    ShowButton(altButton, false);
    ShowButton(dropBtn, true);
    onPickObject.Invoke();
    target->OnPicked.Invoke();
    return true;
}

// --------------------------------------------------------------- drop, throw

void PickDropController::Drop() {
    // Both references are needed: the object to release and the body to push.
    if (!heldObject || !heldObjectRb) return;
    PlayShellSound(kDropSound);
    engine::GameObject& object = *heldObject;
    engine::Rigidbody& rb = *heldObjectRb;

    // The colliders are restored before they are enabled, so that they return to the world with
    // their own trigger flags instead of the ones used for holding.
    RestoreHeldColliders(object);
    object.transform().SetParent(nullptr, true);
    SetLayerRecursively(&object, droppedLayerName);
    SetCollidersEnabled(object, true);

    rb.isKinematic = false;
    // Starting from rest makes the throw depend on the impulse alone: a throwForce of 5 gives a
    // body of mass 1 a speed of 5.
    rb.SetVelocity(glm::vec3(0.f));
    rb.SetAngularVelocity(glm::vec3(0.f));
    const glm::vec3 dir = mainCamera ? mainCamera->transform().forward() : transform().forward();
    rb.AddForce(dir * throwForce, engine::ForceMode::Impulse);
    // The limit is the smaller of the two settings: a force of 5 with a maximum of 10 stops the
    // push after 5 units, a force of 15 after 10.
    StartRoutine(
        ThrowLimitRoutine(engine::Ref<engine::Rigidbody>(&rb), std::min(maxThrowDistance, throwForce)));

    if (auto* p = object.GetComponent<PickableObject>()) {
        object.transform().localScale = p->originalScaleValue;
        p->isPicked = false;
        p->SetOutline(false);
        // Listeners run while heldObject and isHolding are still set, so they can ask what is
        // being dropped, although the object's own isPicked is already false.
        onDropObject.Invoke();
        p->OnDropped.Invoke();
    } else {
        onDropObject.Invoke();
    }

    ForgetHeld();
    isHolding = false;
    HideAllButtons();
    SetCursorColor(normalColor);
}

engine::Routine PickDropController::ThrowLimitRoutine(engine::Ref<engine::Rigidbody> body, float distance) {
    if (!body) co_return;
    // The distance is measured in a straight line from this starting point, not along the path
    // flown.
    const glm::vec3 from = body->transform().position();
    while (body && glm::distance(body->transform().position(), from) < distance) co_await engine::NextFrame();
    if (!body) co_return;
    // Past the limit the throw loses its push and the object just falls.
    body->SetVelocity(glm::vec3(0.f));
    body->SetAngularVelocity(glm::vec3(0.f));
}

// ------------------------------------------------------------------- close

void PickDropController::OnCloseButtonPressed() {
    if (!targetedObject) return;
    // A copy is kept because ClearTarget resets targetedObject before the routine is started.
    engine::Ref<PickableObject> door = targetedObject;
    // A door already swinging shut closes once, however often the button is pressed.
    const double now = engine::Time::unscaledTime();
    // Entries go once their door is destroyed, closed or past its time, which lets a door whose
    // swing was cut short be pressed again.
    std::erase_if(closing_, [now](const auto& c) { return !c.first || c.first->isClosed || c.second < now; });
    for (const auto& c : closing_)
        if (c.first.get() == door.get()) return;
    for (auto* h : MissionHookRegistry::Active()) {
        // The first hook that owns the door decides alone. If it gives no answer or refuses, the
        // press ends there and the ordinary CanBeClosed check is not tried.
        if (!h->OwnsClose(*door)) continue;
        auto answer = h->CloseTarget(*door);
        if (!answer || !*answer) return;
        ClearTarget();
        StartRoutine(CloseRoutine(door, true));
        return;
    }
    if (!door->CanBeClosed()) return;
    ClearTarget();
    StartRoutine(CloseRoutine(door, false));
}

engine::Routine PickDropController::CloseRoutine(engine::Ref<PickableObject> door, bool ownedByMission) {
    if (!door) co_return;
    const glm::quat from = door->transform().localRotation;
    const glm::quat to = engine::QuatFromEuler(door->closedRotation);
    // The expiry allows one second beyond the swing: a door with a closeDuration of 0.5 pressed at
    // time 20 is held in closing_ until 21.5.
    const float duration = std::max(door->closeDuration, kMinCloseDuration);
    // Game time may be slowed or stopped meanwhile; a door left half-shut
    // when the swing stopped early can be pressed again a while later.
    closing_.emplace_back(door, engine::Time::unscaledTime() + duration + 1.0);
    float elapsed = 0.f;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        const float t = std::clamp(elapsed / duration, 0.f, 1.f);
        // Eases the swing in and out: a quarter of the time gives 0.156 of the turn, half gives
        // 0.5, and the end gives exactly 1.
        const float s = t * t * (3.f - 2.f * t);
        door->transform().localRotation = glm::slerp(from, to, s);
        co_await engine::NextFrame();
        if (!door) co_return;
    }
    // The entry is removed before the early return below, so the door does not stay blocked when
    // another swing closed it first.
    std::erase_if(closing_, [&door](const auto& c) { return !c.first || c.first.get() == door.get(); });
    // Another swing of the same door got there first: it is counted once.
    if (door->isClosed) co_return;
    door->transform().localRotation = to;
    door->MarkClosed();
    if (!ownedByMission) co_return;
    door->SetOutline(false);
    // The owner is looked up again instead of being remembered from the button press, as the
    // active hooks may have changed during the swing. Only the first owner is told, so one closing
    // is reported once.
    for (auto* h : MissionHookRegistry::Active()) {
        if (h->OwnsClose(*door)) {
            h->OnClosed(*door);
            break;
        }
    }
}

// ------------------------------------------------------- handing over to missions

PickableObject* PickDropController::GetHeldObject() const {
    // Gives null both with empty hands and when the held object carries no PickableObject of its
    // own.
    return heldObject ? heldObject->GetComponent<PickableObject>() : nullptr;
}

// Frees the hands and undoes the layer, trigger flags and collision ignoring. Parent, pose, scale,
// body and isPicked stay as the caller left them, and no drop event is raised.
void PickDropController::ClearHeldObjectAfterMissionDrop() {
    if (!heldObject) return;
    engine::GameObject& object = *heldObject;
    SetLayerRecursively(&object, droppedLayerName);
    RestoreHeldColliders(object);
    ForgetHeld();
    targetedObject.Reset();
    lastTargetedObject.Reset();
    isHolding = false;
    HideAllButtons();
    SetCursorColor(normalColor);
}

void PickDropController::CompleteMissionDelivery(PickableObject* objectToDeliver,
                                                 engine::Transform* deliveryPoint) {
    if (!objectToDeliver || !deliveryPoint || !heldObject) return;
    // Only the object actually in the hands can be delivered; a call for another one changes
    // nothing.
    if (&objectToDeliver->gameObject() != heldObject.get()) return;
    engine::GameObject& object = *heldObject;
    if (heldObjectRb) {
        heldObjectRb->SetVelocity(glm::vec3(0.f));
        heldObjectRb->SetAngularVelocity(glm::vec3(0.f));
        // The body stays kinematic so that the object rests at the delivery point instead of
        // falling from it.
        heldObjectRb->isKinematic = true;
    }
    auto& t = object.transform();
    t.SetParent(deliveryPoint, false);
    t.localPosition = glm::vec3(0.f);
    t.localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
    // Holding replaced the scale with scaleValue, so the original one is put back, now relative to
    // the delivery point.
    t.localScale = objectToDeliver->originalScaleValue;
    objectToDeliver->isPicked = false;
    objectToDeliver->SetOutline(false);
    RestoreHeldColliders(object);
    SetLayerRecursively(&object, droppedLayerName);
    // As in Drop, the events come before ForgetHeld, so listeners can still read the held object.
    onDropObject.Invoke();
    objectToDeliver->OnDropped.Invoke();
    ForgetHeld();
    isHolding = false;
    HideAllButtons();
    SetCursorColor(normalColor);
}

// ----------------------------------------------------------------- helpers

void PickDropController::RestoreHeldColliders(engine::GameObject& object) {
    if (characterController)
        for (auto* c : object.GetComponentsInChildren<engine::Collider>(true))
            engine::Physics::IgnoreCollision(*c, *characterController, false);
    // Each collider gets back its own recorded flag, since one object may mix solid colliders and
    // triggers. Those destroyed while held are skipped.
    for (auto& [collider, wasTrigger] : heldColliderTriggerStates)
        if (collider) collider->isTrigger = wasTrigger;
    // With the list emptied, a second call cannot write old flags over later changes.
    heldColliderTriggerStates.clear();
}

// Resets the two references only. Callers clear isHolding themselves and must restore the
// colliders first if the object goes back into the world.
void PickDropController::ForgetHeld() {
    heldObject.Reset();
    heldObjectRb.Reset();
}

void PickDropController::SetLayerRecursively(engine::GameObject* object, const std::string& layerName) {
    if (!object) return;
    const int layer = engine::LayerMask::NameToLayer(layerName);
    // A name that matches no layer gives a negative number; the object then keeps its present
    // layer, and the warning shows the wrong setting.
    if (layer < 0) {
        engine::Log::Warning("Layer '" + layerName + "' does not exist.");
        return;
    }
    object->SetLayerRecursively(layer);
}

void PickDropController::ShowButton(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

void PickDropController::HideAllButtons() {
    ShowButton(pickBtn, false);
    ShowButton(dropBtn, false);
    ShowButton(altButton, false);
}

void PickDropController::SetCursorColor(const glm::vec4& color) {
    if (cursorImage) cursorImage->color = color;
}

void PickDropController::SetFill(float amount) {
    if (fillImage) fillImage->SetFillAmount(amount);
}

}  // namespace game
