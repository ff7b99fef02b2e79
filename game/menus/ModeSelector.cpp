/*
 * Turns button presses into a saved choice, an analytics event and a move to the next panel. Start
 * wires the mode buttons and fixes which can be pressed from the saved unlock level. SelectMode
 * and ChapterBtnClick save their choice before they open a panel through MG_MenuHandler.
 */
#include "game/menus/ModeSelector.h"

#include <fmt/format.h>

#include "game/ads/AdsManager.h"
#include "game/ads/MG_AdController.h"
#include "game/menus/MG_MenuHandler.h"
#include "game/services/ZuAnalysisManager.h"
#include "game/state/PreferenceManager.h"

namespace game {

void ModeSelector::Start() {
    const int unlocked = PreferenceManager::GetUnlockedMode();
    for (size_t i = 0; i < modeButtons.size(); ++i) {
        if (!modeButtons[i]) continue;
        // The level is inclusive: a value of 1 leaves buttons 0 and 1 pressable and button 2 not.
        // It is read once, so a later unlock shows after the next Start.
        modeButtons[i]->interactable = unlocked >= int(i);
        modeButtons[i]->onClick.AddListener([self = engine::Ref<ModeSelector>(this), i = int(i)] {
            if (self) self->SelectMode(i);
        });
    }
}

void ModeSelector::SelectMode(int index) {
    if (index < 0 || size_t(index) >= modeButtons.size() || !modeButtons[index] ||
        !modeButtons[index]->interactable)
        return;
    PreferenceManager::SetSelectedMode(index);
    // Event names count from 1: index 0 sends Mode_1_Selected.
    if (ZuAnalysisManager::Instance)
        ZuAnalysisManager::Instance->CustomEvent(fmt::format("Mode_{}_Selected", index + 1));
    if (auto menu = MG_MenuHandler::Instance()) menu->OpenChapterPanel();
}

void ModeSelector::ChapterBtnClick(int mode) {
    auto menu = MG_MenuHandler::Instance();
    if (!menu) return;
    const char* statement = mode == 0   ? "Day_Mode_Chapter_1_Selected"
                            : mode == 1 ? "Night_Mode_Chapter_1_Selected"
                                        : "";
    const char* chosen = mode == 0 ? "Day" : mode == 1 ? "Night" : "";
    PreferenceManager::SetLastSelectedMode(chosen);
    menu->OpenWeatherSelection();
    // An unknown chapter has no event name; an empty one would only pollute
    // the analytics, so nothing is sent or shown for it.
    if (!*statement) return;
    menu->ShowAnalytics(statement);
    if (MG_AdController::Instance) AdsManager::ShowInterstitilAd(statement, true);
}

}  // namespace game
