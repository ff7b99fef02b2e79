/*
 * Free functions that reach the scene's shared managers on behalf of the missions, so callers need
 * no null checks of their own. They keep no state here; a missing manager makes a call do nothing,
 * with a logged warning for the objective bar and the food cart.
 */
#include "game/missions/MissionSupport.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/WaypointMarker.h"
#include "engine/ui/Text.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/GameplayManager.h"
#include "game/missions/Mission4Manager.h"
#include "game/missions/ObjectiveBarController.h"

namespace game {

void MissionMessage(const std::string& text) {
    if (GameplayManager::instance) GameplayManager::instance->ShowMessage(text);
}

void CompleteBarObjective(std::string_view who) {
    if (!ObjectiveBarController::instance) {
        engine::Log::Warning("{}: no objective bar in the scene; the objective is not ticked.", who);
        return;
    }
    ObjectiveBarController::instance->CompleteCurrentObjective();
}

void ShowObjectiveTick(int index) {
    if (GameplayManager::instance) GameplayManager::instance->ShowTick(index);
}

void ShowTimedMessage(engine::Behaviour& owner, const std::string& text) {
    auto& gm = GameplayManager::instance;
    // Both the bar and its text are required, so an empty bar is never shown.
    if (!gm || !gm->msgBarUi || !gm->msgBarText) return;
    gm->msgBarUi->SetActive(true);
    gm->msgBarText->text = text;
    // Without the cancel, a message at 0 s followed by one at 2 s would lose its bar at 2.5 s;
    // with it, the bar stays until 4.5 s.
    owner.CancelInvoke("HideMessage");
    owner.Invoke("HideMessage", 2.5f, [] {
        // The manager is looked up again when the delay ends, because it may have gone since the
        // message was shown.
        if (auto& bar = GameplayManager::instance; bar && bar->msgBarUi) bar->msgBarUi->SetActive(false);
    });
}

void DisableBoardingBagOutlines() {
    if (!GameplayManager::instance) return;
    // Entries in the list may be empty, so each is tested before use.
    for (auto& bag : GameplayManager::instance->missionObjects)
        if (bag) bag->SetOutline(false);
}

void SetFoodCartMarker(std::string_view who, bool enabled) {
    auto& m4 = Mission4Manager::instance;
    // Covers both a scene without the manager and a manager whose cart is not set; the dereference
    // below relies on it.
    if (!m4 || !m4->otherFoodCart) {
        engine::Log::Warning(
            "{}: no food cart (Mission4Manager.otherFoodCart) in the scene; its marker stays as it is.", who);
        return;
    }
    SetWaypointMarker(*m4->otherFoodCart, enabled);
}

void SetWaypointMarker(engine::GameObject& object, bool enabled) {
    // An object without a marker is left as it is, with no warning.
    if (auto* marker = object.GetComponentInChildren<engine::WaypointMarker>(true))
        marker->SetEnabled(enabled);
}

}  // namespace game
