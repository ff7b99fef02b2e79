/*
 * Keeps the player's money, guide arrows and camera views in step with saved preferences, and
 * forwards sound and ad requests to their managers. OnEnable publishes the instance, runs the
 * first-install set-up if it is due, and only then reads the balance and the park name. Changes to
 * money or arrows are written back to the preferences at once.
 */
#include "game/state/MG_GameHandler.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/MG_AdController.h"
#include "game/state/AudioManager.h"
#include "game/state/MG_UIManager.h"
#include "game/state/PreferenceManager.h"

namespace game {

void MG_GameHandler::OnEnable() {
    instance = this;
    if (AudioManager::instance) AudioManager::instance->PlayGameplayMusic();
    // The set-up runs before the install is marked done, and the balance is read after both, so a
    // new player's starting values are already in place.
    if (PreferenceManager::IsFirstInstall()) {
        PreferenceManager::InitializePreferences();
        PreferenceManager::InitializeLevels();
        StartRoutine(ShowWelcomePanel());
        PreferenceManager::MarkFirstInstallDone();
        gameObject().scene().Service<FirstInstallInThisLoad>();
    }
    // Zero or less is replaced before the balance is read: a saved 0 becomes 500, while a saved 1
    // stays 1.
    if (PreferenceManager::GetCurrentMoney() <= 0) PreferenceManager::SetCurrentMoney(500);
    currentMoney = PreferenceManager::GetCurrentMoney();
    UpdateMoneyUI();
    if (nameDisplayText) nameDisplayText->text = engine::Prefs::GetString("WaterParkName", "");
    HideAds();
}

void MG_GameHandler::Start() {
    // Puts the arrows back as they were last saved; the setters write the same state again.
    EnableArrow(PreferenceManager::GetEleArrowState());
    EnableMonkeyArrow(PreferenceManager::GetMonkeyArrowState());
}

engine::Routine MG_GameHandler::ShowWelcomePanel() {
    // MG_UIManager::Awake hides every panel, so a welcome panel shown before it ran would vanish.
    // The instance is looked up after the wait for the same reason.
    co_await engine::Seconds(0.5f);
    if (MG_UIManager::instance) MG_UIManager::instance->ShowPanel(3);
}

void MG_GameHandler::EnableArrow(bool state) {
    if (eleArrow) eleArrow->SetActive(state);
    if (eleOutline) eleOutline->SetEnabled(state);
    PreferenceManager::SetEleArrowState(state);
}

void MG_GameHandler::EnableMonkeyArrow(bool state) {
    if (monkeyArrow) monkeyArrow->SetActive(state);
    if (monkeyOutline) monkeyOutline->SetEnabled(state);
    PreferenceManager::SetMonkeyArrowState(state);
}

// A negative amount takes money away. No lower limit applies here; a balance saved at zero or
// below is replaced by 500 the next time OnEnable runs.
void MG_GameHandler::AddMoney(int amount) {
    currentMoney += amount;
    PreferenceManager::SetCurrentMoney(currentMoney);
    UpdateMoneyUI();
}

void MG_GameHandler::ResetMoney() {
    currentMoney = 500;
    PreferenceManager::SetCurrentMoney(currentMoney);
    engine::Log::Info("💰 Money reset to $500");
    UpdateMoneyUI();
}

void MG_GameHandler::UpdateMoneyUI() {
    if (moneyText) moneyText->text = fmt::format("${}", currentMoney);
}

void MG_GameHandler::PlayBtnClkSound() {
    if (AudioManager::instance) AudioManager::instance->PlaySoundEffect(0);
}

void MG_GameHandler::PlaySoundEffects(int num) {
    if (AudioManager::instance) AudioManager::instance->PlaySoundEffect(num);
}

void MG_GameHandler::CompleteLevel() {
    if (AudioManager::instance) {
        AudioManager::instance->PlaySoundEffect(1);
        // Stops the music source only, so the completion effect started just before keeps playing.
        AudioManager::instance->StopBackgroundMusic();
    }
    if (MG_UIManager::instance) MG_UIManager::instance->ShowPanel(1);
}

void MG_GameHandler::OnNextButtonPressed() {
    PlayBtnClkSound();
    if (AudioManager::instance) AudioManager::instance->PlayGameplayMusic();
}

// Exactly the matching view is switched on. With three views, 1 leaves only the second active, and
// -1 or 3 turns all of them off.
void MG_GameHandler::SwitchSceneCamera(int viewNumber) {
    PlayBtnClkSound();
    for (size_t i = 0; i < playerView.size(); ++i)
        if (playerView[i]) playerView[i]->SetActive(int(i) == viewNumber);
}

void MG_GameHandler::ChangeInteractableLayer(engine::GameObject* obj) {
    if (obj) obj->layer = engine::LayerMask::NameToLayer("Pickable");
}

void MG_GameHandler::ChangeNotInteractableLayer(engine::GameObject* obj) {
    if (obj) obj->layer = engine::LayerMask::NameToLayer("Default");
}

void MG_GameHandler::ShowAds(const std::string& placement) {
    if (MG_AdController::Instance) MG_AdController::Instance->ShowAds(placement);
}

void MG_GameHandler::HideAds() {
    if (MG_AdController::Instance) MG_AdController::Instance->HideAds();
}

}  // namespace game
