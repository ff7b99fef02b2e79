/*
 * Compares the screen's sides and switches the panel only when its state differs; a square screen
 * counts as landscape.
 */
#include "game/menus/TurnDeviceGuard.h"

#include "engine/core/Screen.h"

namespace game {

void TurnDeviceGuard::Apply() {
    if (!turnDevicePanel) return;
    const bool portrait = engine::Screen::height() > engine::Screen::width();
    if (turnDevicePanel->activeSelf() != portrait) turnDevicePanel->SetActive(portrait);
}

}  // namespace game
