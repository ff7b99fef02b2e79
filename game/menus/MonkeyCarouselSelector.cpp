/*
 * Drives the carousel from a single index: arrow moves, unlocks and selections end in UpdateUI,
 * which redraws the entries from that index and the stored unlock flags. Start binds the
 * listeners, then draws the first state. Unlocking goes through a rewarded ad whose callback
 * stores the flag, while selecting stores the choice and hands over to MG_MenuHandler.
 */
#include "game/menus/MonkeyCarouselSelector.h"

#include <algorithm>

#include "game/ads/AdsManager.h"
#include "game/ads/MG_AdController.h"
#include "game/menus/MG_MenuHandler.h"
#include "game/state/PreferenceManager.h"

namespace game {

using engine::Ref;

void MonkeyCarouselSelector::Start() {
    AssignListeners();
    UpdateUI();
}

void MonkeyCarouselSelector::AssignListeners() {
    Ref<MonkeyCarouselSelector> self(this);
    auto bind = [&](const Ref<engine::Button>& button, auto call) {
        // The listener holds its own copies of self and call, since it outlives this function's
        // locals.
        if (button)
            button->onClick.AddListener([self, call] {
                if (self) call(*self);
            });
    };
    bind(leftBtn, [](MonkeyCarouselSelector& s) { s.PreviousMonkey(); });
    bind(rightBtn, [](MonkeyCarouselSelector& s) { s.NextMonkey(); });
    for (int i = 0; i < int(monkeys.size()); ++i) {
        bind(monkeys[i].unlockButton, [i](MonkeyCarouselSelector& s) { s.UnlockMonkey(i); });
        bind(monkeys[i].selectButton, [i](MonkeyCarouselSelector& s) { s.SelectMonkey(i); });
    }
}

void MonkeyCarouselSelector::UpdateUI() {
    auto show = [](const auto& ref, bool on) {
        if (ref) ref->SetActive(on);
    };
    for (int i = 0; i < int(monkeys.size()); ++i) {
        const Monkey& m = monkeys[i];
        const bool unlocked = PreferenceManager::IsMonkeyUnlocked(i);
        // One entry at most is current. It shows either the lock overlay with the unlock button or
        // the select button, never both.
        const bool current = i == currentIndex_;
        show(m.parent, current);
        show(m.model, current);
        show(m.lockedUI, current && !unlocked);
        if (m.unlockButton)
            show(Ref<engine::GameObject>(&m.unlockButton->gameObject()), current && !unlocked);
        if (m.selectButton) {
            show(Ref<engine::GameObject>(&m.selectButton->gameObject()), current && unlocked);
            m.selectButton->interactable = unlocked;
        }
    }
    // With three monkeys, left is off at 0 and right is off at 2; with one or none, both are off.
    if (leftBtn) leftBtn->interactable = currentIndex_ > 0;
    if (rightBtn) rightBtn->interactable = currentIndex_ < int(monkeys.size()) - 1;
}

void MonkeyCarouselSelector::PreviousMonkey() {
    currentIndex_ = std::max(0, currentIndex_ - 1);
    UpdateUI();
}

void MonkeyCarouselSelector::NextMonkey() {
    // The outer max matters for an empty list: min(-1, 1) gives -1, which it lifts back to 0.
    currentIndex_ = std::max(0, std::min(int(monkeys.size()) - 1, currentIndex_ + 1));
    UpdateUI();
}

void MonkeyCarouselSelector::UnlockMonkey(int index) {
    AdsManager::ShowRewardedAd("Monkey_Unlock", [self = Ref<MonkeyCarouselSelector>(this), index] {
        PreferenceManager::UnlockMonkey(index);
        // The ad may close after the menu is gone; the unlock is kept all the same.
        if (self) self->UpdateUI();
        if (auto ads = MG_AdController::Instance)
            ads->ShowAnalytics("Monkey_" + std::to_string(index) + "_Unlcoked");
        engine::Log::Info("Claim reward for index: " + std::to_string(index));
    });
}

void MonkeyCarouselSelector::SelectMonkey(int index) {
    PreferenceManager::SetSelectedMonkey(index);
    const std::string clicked = "Monkey_" + std::to_string(index) + "_Select_Btn_Clk";
    auto ads = MG_AdController::Instance;
    if (ads) ads->ShowAnalytics("Monkey_" + std::to_string(index) + "_Selected");
    auto menu = MG_MenuHandler::Instance();
    if (menu) menu->ShowAnalytics(clicked);
    // The interstitial is requested before the gameplay load starts. Without a menu handler the
    // choice is still saved, but no load follows.
    if (ads) AdsManager::ShowInterstitilAd(clicked, true);
    if (menu) menu->LoadGameplay();
    UpdateUI();
}

}  // namespace game
