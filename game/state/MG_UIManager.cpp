/*
 * Runs the gameplay panels, HUD texts and the flows behind the pause and day-ended buttons. Panel
 * changes go through ShowPanel or HideAllPanels, which first clear the whole list so that one
 * panel at most is left on. Pausing freezes game time and sets menuPaused_; resuming, leaving the
 * scene or destroying the manager releases it through EndMenuPause. Clicks, arrows, ads and
 * analytics are passed on to other managers, mostly after checking that they exist.
 */
#include "game/state/MG_UIManager.h"

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AdController.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MG_AdController.h"
#include "game/ads/ZuRemoteConfig.h"
#include "game/pranks/ObjectiveDisplay.h"
#include "game/state/AudioManager.h"
#include "game/state/MG_GameHandler.h"
#include "game/state/PreferenceManager.h"
#include "game/state/SceneNames.h"

namespace game {

namespace {
// The old customer keys this shell still cleans up; three are shortened exactly so.
constexpr const char* kCustomerKeys[] = {
    "SwimKey_Harry",    "CustomerState_Harry",  "CustomerPos_Harry",   "CustomerRot_Harry",
    "SwimKey_Emily",    "CustomerState_Emily",  "CustomerPos_Emily",   "CustomerRot_Emily",
    "SwimKey_William",  "CustomerState_Willia", "CustomerPos_William", "CustomerRot_William",
    "SwimKey_Jack",     "CustomerState_Jack",   "CustomerPos_Jack",    "CustomerRot_Jack",
    "SwimKey_Anderson", "CustomerState_Ande",   "CustomerPos_Anders",  "CustomerRot_Anders",
};
}  // namespace

void MG_UIManager::Awake() {
    instance = this;
    HideAllPanels();
    DisplayStartText(PreferenceManager::GetTaskTextIndex());
}

void MG_UIManager::PlayClick() {
    if (MG_GameHandler::instance) MG_GameHandler::instance->PlayBtnClkSound();
}

// Leaves currentPanelIndex and the pause alone, so ShowPanel can swap panels without unfreezing
// time.
void MG_UIManager::HidePanels() {
    for (auto& p : panels)
        if (p) p->SetActive(false);
}

void MG_UIManager::ShowPanel(int panelIndex) {
    HidePanels();
    if (panelIndex >= 0 && panelIndex < int(panels.size()) && panels[panelIndex])
        panels[panelIndex]->SetActive(true);
    // Stored even when no panel matches: with six panels, ShowPanel(9) hides them all and still
    // records 9.
    currentPanelIndex = panelIndex;
    PlayClick();
}

void MG_UIManager::HideAllPanels() {
    HidePanels();
    currentPanelIndex = -1;
    // With every panel gone the pause panel is gone too (a claim's continue button ends here).
    EndMenuPause();
    PlayClick();
}

// An index out of range changes neither the text on screen nor the saved index.
void MG_UIManager::DisplayText(int index) {
    if (!taskText || index < 0 || index >= int(taskTextString.size())) return;
    taskText->text = taskTextString[index];
    PreferenceManager::SetTaskTextIndex(index);
}

// Same display as DisplayText but without saving, since Awake passes in the index that was just
// read from the preferences.
void MG_UIManager::DisplayStartText(int index) {
    if (!taskText || index < 0 || index >= int(taskTextString.size())) return;
    taskText->text = taskTextString[index];
}

void MG_UIManager::DisplayElsaText(int index) {
    if (!elsaSideText || index < 0 || index >= int(elsataskTextString.size())) return;
    elsaSideText->text = elsataskTextString[index];
    // Saves the sentence itself, not its index as DisplayText does, so a reader of this preference
    // needs no text table.
    PreferenceManager::SetElsaTaskText(elsataskTextString[index]);
}

void MG_UIManager::DisplayAlertText(const std::string& text) {
    StartRoutine(AlertRoutine(text));
}

// Takes the text by value: the coroutine outlives the call that started it, and a reference could
// dangle once it is suspended.
engine::Routine MG_UIManager::AlertRoutine(std::string text) {
    if (!alertText) co_return;
    alertText->SetActive(true);
    // Looks the text up on each use, because the alert object may be gone by the time the five
    // seconds are over.
    auto textOf = [this]() -> engine::Text* {
        if (!alertText) return nullptr;
        auto* child = alertText->transform().GetChild(0);
        return child ? child->GetComponent<engine::Text>() : nullptr;
    };
    if (auto* t = textOf()) t->text = text;
    co_await engine::Seconds(5.f);
    if (auto* t = textOf()) t->text.clear();
    if (alertText) alertText->SetActive(false);
}

// The click is played here because retry and home do not pass through ShowPanel or HideAllPanels,
// which play their own.
void MG_UIManager::ButtonClick(int buttonType) {
    PlayClick();
    OnButtonClick(buttonType);
}

void MG_UIManager::OnButtonClick(int buttonType) {
    auto interstitial = [](const char* placement) {
        if (AdController::instance) AdsManager::ShowInterstitilAd(placement, true);
    };
    switch (buttonType) {
        case 0:
            ShowPanel(0);
            // Mission timers run on scaled time: without this they run out behind the pause panel.
            engine::Time::SetTimeScale(0.f);
            // Lets EndMenuPause know that the frozen time belongs to this menu.
            menuPaused_ = true;
            ShowAnalytics("Pause_Btn_Clk");
            if (AudioManager::instance) AudioManager::instance->StopBackgroundMusic();
            break;
        case 1:
            // Also restarts game time, through EndMenuPause.
            HideAllPanels();
            ShowAnalytics("Pause_Resume_Btn_Clk");
            if (AudioManager::instance) AudioManager::instance->PlayGameplayMusic();
            break;
        case 2:
            // Time is released before the ad and the load, so the next scene starts at normal
            // speed.
            EndMenuPause();
            ShowAnalytics("Pause_Retry_Btn_Clk");
            interstitial("Pause_Retry_Btn_Clk");
            engine::SceneManager::LoadScene(scene_names::kGameScene);
            break;
        case 3:
            EndMenuPause();
            ShowAnalytics("Pause_Home_Btn_Clk");
            interstitial("Pause_Home_Btn_Clk");
            engine::SceneManager::LoadScene(scene_names::kMainMenu);
            break;
        default:
            engine::Log::Warning("[TVK_UIManager] Invalid button type: {}", buttonType);
            break;
    }
}

void MG_UIManager::OpenObjectivePanelClaimBtn() {
    // Shows the same panel as the pause button but leaves the time scale alone and menuPaused_
    // unset, so the game keeps running behind it.
    ShowPanel(0);
    // EnableArrow also saves the state, so the arrow stays off when the scene is next started.
    if (MG_GameHandler::instance) MG_GameHandler::instance->EnableArrow(false);
}

void MG_UIManager::CloseObjectivePanel() {
    // The remote flag decides whether an ad is requested at all; the panel closes the same way in
    // either case.
    if (ZuRemoteConfig::Intr_obj_pnlbck) {
        if (AdController::instance) {
            AdsManager::ShowInterstitilAd("Intr_obj_pnlbck", true);
            engine::Log::Info("Intr_obj_pnlbck");
        }
        engine::Log::Info("remote_Data 1");
    }
    if (resumeBtn) resumeBtn->SetActive(false);
    HideAllPanels();
}

// A scene change while paused must not carry frozen time into the next scene.
void MG_UIManager::OnDestroy() { EndMenuPause(); }

void MG_UIManager::EndMenuPause() {
    // Callers need not know whether the menu paused anything: a second call does nothing, and a
    // time scale set elsewhere is not overwritten.
    if (!menuPaused_) return;
    menuPaused_ = false;
    engine::Time::SetTimeScale(1.f);
}

void MG_UIManager::ToolBtnClick() {
    PlayClick();
    if (panels.size() <= 4 || !panels[4]) return;
    engine::GameObject* tool = panels.size() > 5 ? panels[5].get() : nullptr;
    // wasOffOnce starts true, so clicks toggle the tool panel from the first one. If it is set to
    // false from outside, the next click only hides the panel, and later ones toggle again.
    if (wasOffOnce) {
        if (tool) tool->SetActive(!tool->activeSelf());
    } else {
        if (tool) tool->SetActive(false);
        wasOffOnce = true;
    }
}

void MG_UIManager::GameOverCall() {
    StartRoutine(DayEndedRoutine());
}

engine::Routine MG_UIManager::DayEndedRoutine() {
    ShowPanel(2);
    co_await engine::Seconds(0.f);
    ShowAnalytics("Day_Ended");
}

void MG_UIManager::ClearGamePref() {
    ClearPrefsAndReloadScene();
}

// Despite its name, this ends in the main menu rather than the current scene. The wipe covers
// everything kept in Prefs, including the park name and the notification launch count, so that
// count starts again from zero.
void MG_UIManager::ClearPrefsAndReloadScene() {
    if (AdController::instance) AdsManager::ShowInterstitilAd("Day_Ended_Continue_Btn_Clk", true);
    PlayClick();
    DeleteCustomerPrefs();
    engine::Log::Info("Clearing all saved preferences...");
    engine::Prefs::DeleteAll();
    engine::Prefs::Save();
    engine::Log::Info("Prefs cleared. Reloading scene...");
    StartRoutine(ReloadRoutine(0.5f));
}

engine::Routine MG_UIManager::ReloadRoutine(float delay) {
    ShowAnalytics("Day_Ended");
    engine::Log::Info("Day Ended Called");
    co_await engine::Seconds(delay);
    engine::SceneManager::LoadScene(scene_names::kMainMenu);
}

// Removes just the listed customer keys and the day-ended mark, so it can be called alone without
// losing other progress. The keys must match the stored spelling exactly, shortened ones included.
void MG_UIManager::DeleteCustomerPrefs() {
    for (const char* key : kCustomerKeys) engine::Prefs::DeleteKey(key);
    engine::Prefs::DeleteKey("DayEnded");
    engine::Prefs::Save();
    engine::Log::Info("Customer preferences deleted.");
}

void MG_UIManager::RemoveAds() {
    if (removeAdsBtn) removeAdsBtn->SetActive(false);
}

void MG_UIManager::ActiveDeactivateBtn(bool state) {
    // Switches the claim control itself, not its GameObject.
    if (claimBtn) claimBtn->SetEnabled(state);
}

void MG_UIManager::CallObjectiveCall(int num) {
    if (ObjectiveDisplay::Instance) ObjectiveDisplay::Instance->UnlockTask(num);
}

void MG_UIManager::DisableAllProps() {
    for (auto& item : fpsPickedItems)
        if (item) item->SetActive(false);
}

// Item 0 is a toggle and other numbers are direct picks. Starting with isFlyer false, 0 shows the
// first item and 0 again hides it; 2 shows the third item and leaves isFlyer unchanged. A negative
// or too large number just empties the hands.
void MG_UIManager::EnableFlyer(int currentItem) {
    DisableAllProps();
    if (currentItem != 0) {
        if (currentItem > 0 && currentItem < int(fpsPickedItems.size()) && fpsPickedItems[currentItem])
            fpsPickedItems[currentItem]->SetActive(true);
        return;
    }
    isFlyer = !isFlyer;
    if (isFlyer && !fpsPickedItems.empty() && fpsPickedItems[0]) fpsPickedItems[0]->SetActive(true);
}

// Without an ad controller the event is dropped, so callers need no check of their own.
void MG_UIManager::ShowAnalytics(const std::string& statement) {
    if (MG_AdController::Instance) MG_AdController::Instance->ShowAnalytics(statement);
}

}  // namespace game
