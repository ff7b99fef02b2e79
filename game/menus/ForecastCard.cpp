/*
 * Chooses the look on every enable: night only when the saved mode is exactly "Night", day for any
 * other value.
 */
#include "game/menus/ForecastCard.h"

#include "game/state/PreferenceManager.h"

namespace game {

void ForecastCard::OnEnable() {
    const Look& look = PreferenceManager::GetLastSelectedMode() == "Night" ? night : day;
    if (card) card->color = look.cardColor;
    if (picture) picture->sprite = look.picture;
    if (label) {
        label->text = look.label;
        label->color = look.labelColor;
    }
    if (text) text->text = look.text;
}

}  // namespace game
