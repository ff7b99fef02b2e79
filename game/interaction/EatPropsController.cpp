/*
 * Reveals the prop at the saved index, then saves the next index. With three props, a saved 2
 * reveals the last one and stores 3, after which calls only log a warning.
 */
#include "game/interaction/EatPropsController.h"

#include "engine/core/Log.h"
#include "game/interaction/PersistentEnableState.h"
#include "game/state/PreferenceManager.h"

namespace game {

void EatPropsController::EnableEatableProps() {
    const int i = PreferenceManager::GetActiveEatableIndex();
    currentIndex = i;
    if (i < 0 || i >= int(eatableProps.size())) {
        // Every prop is already out; the index stays where it is.
        engine::Log::Warning("No eatable prop left to reveal (index {0}).", i);
        return;
    }
    if (auto& prop = eatableProps[size_t(i)])
        if (auto* state = prop->GetComponent<PersistentEnableState>()) state->SetEnableState(1);
    // Advances even when the slot is empty, so a missing prop uses up one call.
    PreferenceManager::SetActiveEatableIndex(i + 1);
}

}  // namespace game
