/*
 * Forwards an effect number to the game handler; without one, nothing plays.
 */
#include "game/state/PlaySoundEffects.h"

#include "game/state/MG_GameHandler.h"

namespace game {

void PlaySoundEffects::PlaySound(int num) {
    if (MG_GameHandler::instance) MG_GameHandler::instance->PlaySoundEffects(num);
}

}  // namespace game
