/*
 * Applies one saved 0 or 1 to a target object when the scene starts, and writes it again on each
 * change. The methods that show or hide resolve the target first if Start has not yet done so.
 */
#include "game/interaction/PersistentEnableState.h"

#include <algorithm>

#include "engine/prefs/Prefs.h"

namespace game {

void PersistentEnableState::ResolveTarget() {
    engine::Transform* first = transform().GetChild(0);
    targetChild = child && first ? &first->gameObject() : &gameObject();
}

void PersistentEnableState::Start() {
    ResolveTarget();
    if (preferenceKey.empty()) return;
    // The current keyValue doubles as the default, so the first launch uses the value set in the
    // scene.
    keyValue = engine::Prefs::GetInt(preferenceKey, keyValue);
    targetChild->SetActive(keyValue == 1);
}

void PersistentEnableState::SetEnableState(int value) {
    if (preferenceKey.empty()) return;
    // The stored number and the visibility agree: 5 is saved as 1 and shows the target, -3 is
    // saved as 0 and hides it.
    keyValue = std::clamp(value, 0, 1);
    engine::Prefs::SetInt(preferenceKey, keyValue);
    engine::Prefs::Save();
    // Callers that come before the scene start still reach the right object.
    if (!targetChild) ResolveTarget();
    targetChild->SetActive(value > 0);
}

void PersistentEnableState::ResetToDisabled() {
    if (preferenceKey.empty()) return;
    engine::Prefs::SetInt(preferenceKey, 0);
    engine::Prefs::Save();
    keyValue = 0;
    if (!targetChild) ResolveTarget();
    targetChild->SetActive(false);
}

}  // namespace game
