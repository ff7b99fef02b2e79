/*
 * Accepts items let go inside a trigger and turns each into a finished task. Both trigger
 * callbacks feed Deliver, which matches the item's name with this trigger's name, then updates the
 * claim button, arrow, objectives and world objects and moves to the next task. Hat, glasses and
 * headphones go through GuideReaction, which also starts a dialogue. MG_UIManager must exist for a
 * delivery to happen; the other managers are skipped when absent.
 */
#include "game/pranks/ElsaTriggerHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "game/interaction/ObjectArrayStateManager.h"
#include "game/interaction/PersistentEnableState.h"
#include "game/interaction/PickableObject.h"
#include "game/pranks/ElsaDialogueManager.h"
#include "game/pranks/ObjectiveDisplay.h"
#include "game/pranks/TaskController.h"
#include "game/state/MG_GameHandler.h"
#include "game/state/MG_UIManager.h"

namespace game {

namespace {

void ShowPersistently(engine::GameObject* prop) {
    if (!prop) return;
    // A prop without this component is still shown, but no enable state is set for it.
    if (auto* state = prop->GetComponent<PersistentEnableState>()) state->SetEnableState(1);
    prop->SetActive(true);
}

void EnableClaim(MG_UIManager& ui) {
    if (ui.claimBtn) ui.claimBtn->SetEnabled(true);
}

void Arrow(bool shown) {
    if (MG_GameHandler::instance) MG_GameHandler::instance->EnableArrow(shown);
}

void Unlock(int task) {
    if (ObjectiveDisplay::Instance) ObjectiveDisplay::Instance->UnlockTask(task);
}

void Next() {
    if (TaskController::Instance) TaskController::Instance->NextTask();
}

void RemoveFromWorld(int index) {
    if (ObjectArrayStateManager::instance) ObjectArrayStateManager::instance->DisableObjectByIndex(index);
}

// A worn item stops being a thing in the world: no collider, no pick layer, no pick.
void Retire(engine::GameObject& item) {
    if (auto* collider = item.GetComponent<engine::Collider>()) collider->SetEnabled(false);
    item.layer = engine::LayerMask::NameToLayer("Default");
}

}  // namespace

void ElsaTriggerHandler::OnTriggerEnter(engine::Collider& other) {
    Deliver(other.gameObject());
}

// An item carried in is refused while it is still held, so Stay keeps trying and accepts it once
// it is let go inside the trigger.
void ElsaTriggerHandler::OnTriggerStay(engine::Collider& other) {
    Deliver(other.gameObject());
}

void ElsaTriggerHandler::GuideReaction(const std::string& dialogueSet, int task) {
    // Dereferenced without a test: Deliver has already returned if the manager is absent, and a
    // new caller must check it too.
    auto& ui = *MG_UIManager::instance;
    EnableClaim(ui);
    ui.DisplayElsaText(3);
    Arrow(false);
    if (ObjectiveDisplay::Instance) {
        if (ElsaDialogueManager::Instance) ElsaDialogueManager::Instance->StartDialogue(dialogueSet, this);
        Unlock(task);
    }
    // Runs outside the block above, so the task advances even with no ObjectiveDisplay to unlock
    // it in.
    Next();
}

void ElsaTriggerHandler::Deliver(engine::GameObject& item) {
    // Each accepted item is deactivated, so this stops Enter and Stay from counting the same
    // delivery twice.
    if (!item.activeInHierarchy() || item.isPendingDestroy()) return;
    auto* pickable = item.GetComponent<PickableObject>();
    if (!pickable || pickable->isPicked || !MG_UIManager::instance) return;
    auto& ui = *MG_UIManager::instance;
    const std::string& self = gameObject().name;
    const std::string& name = item.name;
    // Both names must match: an Orange brought to "TriggerElsa" fits no branch and stays as it is.
    // Across the branches the unlocked task is the world index plus 2, as in Rat 0 and 2, or
    // Headphones 4 and 6.
    if (name == "Rat" && self == "TriggerElsa") {
        EnableClaim(ui);
        Arrow(false);
        Unlock(2);
        item.SetActive(false);
        Next();
        RemoveFromWorld(0);
    } else if (name == "Orange" && self == "Monkey Trigger") {
        EnableClaim(ui);
        Arrow(true);
        Unlock(3);
        ShowPersistently(orange.get());
        RemoveFromWorld(1);
        ui.DisplayText(6);
        Next();
        item.SetActive(false);
        if (monkeyArrow) monkeyArrow->SetActive(false);
    } else if (name == "Hat" && self == "TriggerElsa") {
        GuideReaction("5th", 4);
        ShowPersistently(hatProp.get());
        RemoveFromWorld(2);
        item.SetActive(false);
    } else if (name == "Glasses" && self == "TriggerElsa") {
        GuideReaction("7th", 5);
        ShowPersistently(glassesProp.get());
        RemoveFromWorld(3);
        Retire(item);
        item.SetActive(false);
        // Destroys only the PickableObject component; the item itself remains, inactive.
        engine::Destroy(pickable);
    } else if (name == "Headphones" && self == "TriggerElsa") {
        GuideReaction("9th", 6);
        ShowPersistently(headphonesProp.get());
        Retire(item);
        RemoveFromWorld(4);
        item.SetActive(false);
        engine::Destroy(pickable);
    }
}

// Shows a prop without touching its PersistentEnableState, unlike a delivery. An unknown name
// leaves target null and changes nothing.
void ElsaTriggerHandler::ActivatePropFor(const std::string& prop) {
    engine::GameObject* target = nullptr;
    if (prop == "Hat") target = hatProp.get();
    if (prop == "Flower") target = flowerProp.get();
    if (prop == "Crown") target = crownProp.get();
    if (target) target->SetActive(true);
}

}  // namespace game
