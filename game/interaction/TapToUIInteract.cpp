/*
 * Looks for this element among the interface hits of each new press, then checks the player's
 * distance before it clicks and raises tapEvent. TryInteract can also be called directly, which
 * skips the hit test but not the distance check.
 */
#include "game/interaction/TapToUIInteract.h"

#include <glm/glm.hpp>

#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "game/interaction/PrimaryPointer.h"
#include "game/state/MG_GameHandler.h"

namespace game {

SKYMONKEY_FIELDS(TapToUIInteract, .Field("interactDistance", &TapToUIInteract::interactDistance))

void TapToUIInteract::Start() {
    if (!player)
        if (auto* p = engine::GameObject::FindWithTag("Player")) player = &p->transform();
    cam = engine::Camera::main();
}

void TapToUIInteract::Update() {
    const auto at = PrimaryPointerDown();
    if (!at || !engine::EventSystem::current()) return;
    for (const auto& hit : engine::EventSystem::Raycast(*at)) {
        // Any place in the list of hits counts, not just the first.
        if (hit.gameObject == &gameObject()) {
            TryInteract();
            return;
        }
    }
}

void TapToUIInteract::TryInteract() {
    if (!player) {
        engine::Log::Warning("Player reference not assigned.");
        return;
    }
    const float distance = glm::distance(player->position(), transform().position());
    // Measured in three dimensions between the two origins, with the limit included: at the
    // default of 3, a distance of 3.0 passes and 3.1 does not.
    if (distance <= interactDistance) {
        if (MG_GameHandler::instance) MG_GameHandler::instance->PlaySoundEffects(0);
        StartRoutine(RaiseRoutine());
        return;
    }
    engine::Log::Info("{0} is too far to interact. Distance: {1:.2f}", gameObject().name, distance);
}

engine::Routine TapToUIInteract::RaiseRoutine() {
    co_await engine::Seconds(0.f);
    tapEvent.Invoke();
}

}  // namespace game
