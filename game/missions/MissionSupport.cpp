#include "game/missions/MissionSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/WaypointMarker.h"
#include "game/missions/GameplayManager.h"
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

void SetWaypointMarker(engine::GameObject& object, bool enabled) {
    if (auto* marker = object.GetComponentInChildren<engine::WaypointMarker>(true)) marker->SetEnabled(enabled);
}

}  // namespace game
