/*
 * Finds the player by tag and passes scripted movement, placement and view commands to its
 * controller. A movement command only sets a timed axis on the player's joystick, so the caller
 * polls scriptedMoveActive to learn when it has run out.
 */
#include "engine/input/PlayerControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/FirstPersonController.h"
#include "engine/input/MoveJoystick.h"

namespace engine {

namespace {
FirstPersonController* Player(const char* what) {
    FirstPersonController* p = PlayerControl::FindPlayer();
    if (!p) Log::Warning("{}: no active object tagged \"Player\" with a FirstPersonController.", what);
    return p;
}
}  // namespace

FirstPersonController* PlayerControl::FindPlayer() {
    // Disabled controllers are passed over; with several candidates the first enabled one found is
    // used.
    for (GameObject* go : GameObject::FindGameObjectsWithTag("Player"))
        for (FirstPersonController* f : go->GetComponents<FirstPersonController>())
            if (f->isActiveAndEnabled()) return f;
    return nullptr;
}

bool PlayerControl::ScriptedMove(float forward, float right, float seconds) {
    FirstPersonController* p = Player("ScriptedMove");
    if (!p) return false;
    if (!p->joystick) {
        Log::Warning("ScriptedMove: the player has no movement joystick.");
        return false;
    }
    // The stick's axis has right in x and forward in y, so the arguments change places here.
    p->joystick->SetScriptedAxis({right, forward}, seconds);
    return true;
}

bool PlayerControl::scriptedMoveActive() {
    // Uses FindPlayer directly so that polling without a player does not log a warning each time.
    FirstPersonController* p = FindPlayer();
    return p && p->joystick && p->joystick->scriptedActive();
}

bool PlayerControl::PlayerGoto(const glm::vec3& worldPosition) {
    FirstPersonController* p = Player("PlayerGoto");
    if (!p) return false;
    p->Teleport(worldPosition);
    return true;
}

bool PlayerControl::PlayerLook(const glm::vec3& worldPoint) {
    FirstPersonController* p = Player("PlayerLook");
    if (!p) return false;
    p->LookAt(worldPoint);
    return true;
}

}  // namespace engine
