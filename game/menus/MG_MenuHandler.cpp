/*
 * Drives the menu as a list of panels of which one is shown at a time, with OpenSelectedPanel
 * doing the switching. Forward steps mostly go through Open, which shows the loading panel, may
 * report an event and request an interstitial, and brings up the target after a short wait. Back
 * steps go through Close, which switches at once. LoadGameplay uses the same loading panel to
 * start the game for real, so the loader's skipLoadScene flag decides what a full bar does. Events
 * and ads go through the ad controller and are left out while there is none.
 */
#include "game/menus/MG_MenuHandler.h"

#include <fmt/format.h>

#include "engine/platform/Application.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MG_AdController.h"
#include "game/state/AudioManager.h"
#include "game/state/LoadingController.h"

namespace game {

using engine::Log;

namespace {
// These are positions in mainMenuPanels, so the list's order must match them; moving an entry
// there sends the buttons to the wrong panels.
constexpr int kMainMenu = 0, kLoading = 1, kExit = 2, kPrivacy = 3, kSettings = 4, kMode = 5, kCharacter = 6,
              kChapter = 7, kWeather = 8, kMonkey = 9, kMiniMonkey = 10, kSecurityGuard = 11, kElephant = 12,
              kProvokeMonster = 13, kEnvironment = 14, kRanchAnimals = 15, kItemToTease = 16;
// How long the loading panel shows before Open's target replaces it.
constexpr float kLoadingSeconds = 0.5f;
}  // namespace

void MG_MenuHandler::OnEnable() {
    instance_ = this;
}

void MG_MenuHandler::Start() {
    if (AudioManager::instance) AudioManager::instance->PlayMainMenuMusic();
    if (auto ads = MG_AdController::Instance) ads->ShowRateUs();
    ShowAnalytics("Main_Menu_Screen");
    HideAds();
}

// An index outside the list changes nothing and makes no sound, so the current panel stays usable.
// Empty entries are passed over, and the negative test comes first because a negative number turns
// into a huge one when cast to size_t.
void MG_MenuHandler::OpenSelectedPanel(int panelIndex) {
    if (panelIndex < 0 || size_t(panelIndex) >= mainMenuPanels.size()) {
        Log::Warning(fmt::format("MG_MenuHandler: there is no panel {}; staying where we are.", panelIndex));
        return;
    }
    for (size_t i = 0; i < mainMenuPanels.size(); ++i)
        if (mainMenuPanels[i]) mainMenuPanels[i]->SetActive(int(i) == panelIndex);
    PlayBtnClkSound();
}

// Returns null, with an error logged, when the list is too short, the panel is not set or it
// carries no LoadingController; callers must check the result.
LoadingController* MG_MenuHandler::Loader() {
    auto* c = size_t(kLoading) < mainMenuPanels.size() && mainMenuPanels[kLoading]
                  ? mainMenuPanels[kLoading]->GetComponent<LoadingController>()
                  : nullptr;
    if (!c) Log::Error("MG_MenuHandler: the loading panel has no LoadingController.");
    return c;
}

// Uses one name both for the event and for the ad placement.
void MG_MenuHandler::EventAndInterstitial(const std::string& placement) {
    if (!MG_AdController::Instance) return;
    ShowAnalytics(placement);
    AdsManager::ShowInterstitilAd(placement, true);
}

// For example, OpenModeSelection shows panel 1, sets the skip flag, reports "Play_Btn_Clk" and
// asks for its interstitial, and half a second later panel 5 appears. The flag is set on every
// call because LoadGameplay clears it on the same loader. placement must not be null, as its first
// character is read; an empty one means no event and no ad.
void MG_MenuHandler::Open(int target, const char* placement) {
    OpenSelectedPanel(kLoading);
    // The bar fills but loads nothing; it is read only when the bar is full.
    if (auto* loader = Loader()) loader->skipLoadScene = true;
    if (*placement) EventAndInterstitial(placement);
    StartRoutine(CallAdLoading(target));
}

// Has no loading step and no ad. As in Open, event must point to a string, and an empty one
// reports nothing.
void MG_MenuHandler::Close(int target, const char* event) {
    OpenSelectedPanel(target);
    if (*event) ShowAnalytics(event);
}

// The routine is started on this component, not on the loading panel that the switch turns off.
engine::Routine MG_MenuHandler::CallAdLoading(int num) {
    co_await engine::Seconds(kLoadingSeconds);
    OpenSelectedPanel(num);
}

void MG_MenuHandler::OpenModeSelection() {
    Open(kMode, "Play_Btn_Clk");
}
// Event names are sent exactly as written, so a changed spelling would be reported as a different
// event.
void MG_MenuHandler::CloseModeSelection() {
    Close(kMainMenu, "Modee_Selection_Back_Btn_Clk");
}
void MG_MenuHandler::OpenChracterSelection() {
    Open(kCharacter, "");
}
// The character and monkey panels both lead back to the weather panel.
void MG_MenuHandler::CloseChracterSelection() {
    Close(kWeather, "Chracter_Selection_Back_Btn_Clk");
}
void MG_MenuHandler::OpenChapterPanel() {
    Open(kChapter, "");
}
// Leads back to the ranch animals panel, as CloseItemToTeasePanel does.
void MG_MenuHandler::CloseChapterPanel() {
    Close(kRanchAnimals, "");
}
void MG_MenuHandler::OpenWeatherSelection() {
    Open(kWeather, "Weather_Selection_Next_Btn_Clk");
}
void MG_MenuHandler::CloseWeatherSelection() {
    Close(kChapter, "Weather_Selection_Back_Btn_Clk");
}
void MG_MenuHandler::OpenMonkeyPanel() {
    Open(kMonkey, "");
}
void MG_MenuHandler::CloseMonkeyPanel() {
    Close(kWeather, "MonkeyPanel_Back_Btn_Clk");
}
void MG_MenuHandler::OpenMiniMonkeyPanel() {
    Open(kMiniMonkey, "Mini_Monkey_Panel_Next_Btn_Clk");
}
void MG_MenuHandler::CloseMiniMonkeyPanel() {
    Close(kMonkey, "MiniMonkeyPanel_Back_Btn_Clk");
}
void MG_MenuHandler::OpenSecurityGuardPanel() {
    Open(kSecurityGuard, "");
}
void MG_MenuHandler::CloseSecurityGuardPanel() {
    Close(kMiniMonkey, "SecurityGuardPanel_Back_Btn_Clk");
}
void MG_MenuHandler::OpenElephantPanel() {
    Open(kElephant, "Elephant_Panel_Next_Btn_Clk");
}
void MG_MenuHandler::CloseElephantPanel() {
    Close(kSecurityGuard, "ElephantPanel_Back_Btn_Clk");
}
void MG_MenuHandler::OpenProvokeMonsterPanel() {
    Open(kProvokeMonster, "");
}
void MG_MenuHandler::CloseProvokeMonsterPanel() {
    Close(kElephant, "ProvokeMonsterPanel_Back_Btn_Clk");
}
void MG_MenuHandler::OpenEnironmentPanel() {
    Open(kEnvironment, "Enironment_Panel_Next_Btn_Clk");
}
void MG_MenuHandler::CloseEnironmentPanel() {
    Close(kProvokeMonster, "EnironmentPanel_Back_Btn_Clk");
}
void MG_MenuHandler::OpenDomesticRanchAnimalsPanel() {
    Open(kRanchAnimals, "");
}
void MG_MenuHandler::CloseDomesticRanchAnimalsPanel() {
    Close(kEnvironment, "DomesticRanchAnimalsPanel_Back_Btn_Clk");
}
void MG_MenuHandler::OpenItemToTeasePanel() {
    Open(kItemToTease, "Item_To_Tease_Panel_Next_Btn_Clk");
}
void MG_MenuHandler::CloseItemToTeasePanel() {
    Close(kRanchAnimals, "ItemToTeasePanel_Back_Btn_Clk");
}

void MG_MenuHandler::LoadGameplay() {
    OpenSelectedPanel(kLoading);
    if (auto* loader = Loader()) {
        // An earlier Open leaves this flag true, and with it the bar would fill without loading
        // the game.
        loader->skipLoadScene = false;
        return;
    }
    // No controller would ever load the game; go there directly rather than stay on the bar.
    engine::SceneManager::LoadScene("GameScene");
}

void MG_MenuHandler::PlayBtnClick() {
    OpenSelectedPanel(kLoading);
    if (!MG_AdController::Instance) return;
    ShowAnalytics("Play_Btn_Clk");
    AdsManager::ShowInterstitilAd("Play_Btn_Clk", true);
}

void MG_MenuHandler::ContinueBtnClick() {
    OpenSelectedPanel(kExit);
    if (!MG_AdController::Instance) return;
    ShowAnalytics("Continue_Btn_Clk");
    AdsManager::ShowInterstitilAd("Continue_Btn", true);
}

void MG_MenuHandler::SettingBtnClick() {
    OpenSelectedPanel(kSettings);
    // The panel opens with or without an ad controller; only the event and the ad depend on it.
    // They carry different names here, unlike in EventAndInterstitial.
    if (!MG_AdController::Instance) return;
    ShowAnalytics("Setting_Btn_Clk");
    AdsManager::ShowInterstitilAd("Settings", true);
}

void MG_MenuHandler::CloseSetting() {
    OpenSelectedPanel(kMainMenu);
}
void MG_MenuHandler::CloseNamePanel() {
    OpenSelectedPanel(kMainMenu);
}

// Only shows the exit panel; ExitYesBtnClick does the quitting.
void MG_MenuHandler::ExitBtnClick() {
    OpenSelectedPanel(kExit);
    ShowAnalytics("Exit_Btn_Clk");
}

void MG_MenuHandler::ExitYesBtnClick() {
    ShowAnalytics("Exit_Yes_Btn_Clk");
    OpenSelectedPanel(kMainMenu);
    // Comes last, after the event has been passed on and the main menu restored, so the menu is
    // showing if the application keeps running.
    engine::Application::Quit();
}

void MG_MenuHandler::ExitNoBtnClick() {
    ShowAnalytics("Exit_No_Btn_Clk");
    OpenSelectedPanel(kMainMenu);
}

void MG_MenuHandler::PrivacyBtnClick() {
    OpenSelectedPanel(kPrivacy);
    ShowAnalytics("Privacy_Btn_Clk");
    PlayBtnClkSound();
}

void MG_MenuHandler::PrivacyYesBtnClick() {
    ShowAnalytics("Privacy_Yes_Btn_Clk");
    // Without a link no page is opened, but the panel still closes.
    if (!privacyLink.empty()) engine::Application::OpenURL(privacyLink);
    OpenSelectedPanel(kMainMenu);
}

void MG_MenuHandler::PrivacyNoBtnClick() {
    ShowAnalytics("Privacy_No_Btn_Clk");
    OpenSelectedPanel(kMainMenu);
}

// Without an ad controller the event is dropped, not kept for later, so callers need no check of
// their own.
void MG_MenuHandler::ShowAnalytics(const std::string& statement) {
    if (auto ads = MG_AdController::Instance) ads->ShowAnalytics(statement);
}

void MG_MenuHandler::ShowAds(const std::string& placement) {
    if (auto ads = MG_AdController::Instance) ads->ShowAds(placement);
}

void MG_MenuHandler::HideAds() {
    if (auto ads = MG_AdController::Instance) ads->HideAds();
}

void MG_MenuHandler::PlayBtnClkSound() {
    if (AudioManager::instance) AudioManager::instance->PlaySoundEffect(0);
}

}  // namespace game
