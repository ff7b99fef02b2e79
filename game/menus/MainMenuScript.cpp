/*
 * Runs the menu as a relay of panels in which most buttons funnel into two shared paths. A pick
 * goes through a table row to Pick, which may ask for an ad and then moves the highlight. A save
 * or play button goes through SaveStep to ThroughLoading, which hides the current panel and hands
 * the loading bar a continuation that reveals the next one. Ad switches live in ZuRemoteConfig and
 * are read when a press or a continuation needs them, not copied at start. Start reads a stored
 * flag to choose where the relay begins.
 */
#include "game/menus/MainMenuScript.h"

#include <fmt/format.h>

#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ZuRemoteConfig.h"
#include "game/state/AudioManager.h"
#include "game/state/LoadingBar.h"

namespace game {

using engine::GameObject;
using engine::Log;
using engine::Ref;

namespace {

// An unassigned reference is skipped, so a panel or icon left unset costs just that element and
// the chain still moves on.
void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

// One row of the pick table: which bars and icons a pick moves, which
// switch (if any) decides whether it asks for an ad, and where.
struct MainMenuScript::Selection {
    // Used just in the warning about a bad index; it plays no part in the ads or the highlight.
    const char* name;
    // Pointers to members, not to lists, let one static table serve whichever component instance
    // Pick runs on.
    ObjectList MainMenuScript::*bars;
    ObjectList MainMenuScript::*icons;
    // Held as a pointer so that Pick reads the switch at the press; a bool copied here would
    // freeze the value it had when the table was initialised.
    const bool* rewardSwitch;  // null: always asks
    const char* rewardedPlacement;
    const char* interstitialPlacement;
};

void MainMenuScript::Start() {
    if (AudioManager::instance) AudioManager::instance->PlayMainMenuMusic();
    // The flag defaults to 0 and is set to 1 when the player-info step completes, so quitting
    // halfway starts the setup again from the avatar panel.
    if (engine::Prefs::GetInt("FirstTime", 0) != 0) {
        AdsManager::HideMrec();
        ShowMainMenu();
        return;
    }
    AdsManager::ShowMrec("Start_MainMenu");
    // The highlight and icons are set before the panel becomes visible, so it opens with entry 0
    // already marked.
    ResetAvatarPanel();
    Show(adIconSaveAvatarBtn, ZuRemoteConfig::Intr_avatar_selection);
    Show(avatarSelectionPanel, true);
}

void MainMenuScript::ShowMainMenu() {
    Show(adIconPlayBtn, ZuRemoteConfig::Intr_play_btn);
    Show(mainMenuSelectionPanel, true);
}

// The two lists are walked separately, so they may differ in length. With three entries, index 1
// and iconsOn true, icons 0 and 2 show, icon 1 hides and bar 1 alone is lit; with iconsOn false
// all three icons hide.
void MainMenuScript::Highlight(ObjectList& bars, ObjectList& icons, bool iconsOn, int index) {
    for (size_t i = 0; i < icons.size(); ++i) Show(icons[i], iconsOn && int(i) != index);
    for (size_t i = 0; i < bars.size(); ++i) Show(bars[i], int(i) == index);
}

void MainMenuScript::ResetAvatarPanel() {
    Highlight(selectedBar_Avatars, adIcons_Avatars, ZuRemoteConfig::rewrd_avatar_selection, 0);
}

void MainMenuScript::ResetFlagPanel() {
    Highlight(selectedBar_Flags, adIcons_Flags, ZuRemoteConfig::rewrd_flag_selection, 0);
}

void MainMenuScript::Pick(const Selection& s, int index) {
    auto& bars = this->*s.bars;
    auto& icons = this->*s.icons;
    // A button bound to an entry the panel does not have would otherwise
    // index past the bars; such a press is ignored, ad included.
    if (index < 0 || size_t(index) >= bars.size()) {
        Log::Warning(
            fmt::format("MainMenuScript: {} entry {} does not exist; the press is ignored.", s.name, index));
        return;
    }
    // A null switch short-circuits the test, so the dereference happens just for rows that have
    // one, here avatar and flag.
    const bool asks = !s.rewardSwitch || *s.rewardSwitch;
    if (asks) {
        // A press asks for one ad at most: a rewarded one when available, otherwise an
        // interstitial. The reward callback is empty because the pick does not depend on it; the
        // highlight below moves whatever becomes of the ad.
        if (AdsManager::IsRewardedAvailable())
            AdsManager::ShowRewardedAd(s.rewardedPlacement, [] {});
        else
            AdsManager::ShowInterstitilAd(s.interstitialPlacement, true);
    }
    // The same flag serves as iconsOn: when the row's switch is off all its icons go, since no
    // entry would ask for an ad.
    Highlight(bars, icons, asks, index);
}

// The nine selection panels, in the order of the chain.
const MainMenuScript::Selection MainMenuScript::kSelections[] = {
    {"avatar", &MainMenuScript::selectedBar_Avatars, &MainMenuScript::adIcons_Avatars,
     &ZuRemoteConfig::rewrd_avatar_selection, "AvatarSelectionBtn_RewrdAd", "AvatarSelectionBtn_InterAd"},
    {"flag", &MainMenuScript::selectedBar_Flags, &MainMenuScript::adIcons_Flags,
     &ZuRemoteConfig::rewrd_flag_selection, "FlagSelectionBtn_RewrdAd", "FlagSelectionBtn_InterAd"},
    {"character", &MainMenuScript::selectedBar_Character, &MainMenuScript::adIcons_character, nullptr,
     "CharacterSelectionBtnOnClick_RewrdAd", "CharacterSelectionBtnOnClick_InterAd"},
    {"chapter", &MainMenuScript::selectedBar_Chapter, &MainMenuScript::adIcons_Chapter, nullptr,
     "ChapterSelectionBtnOnClick_RewrdAd", "ChapterSelectionBtnOnClick_InterAd"},
    {"mode", &MainMenuScript::selectedBar_Mode, &MainMenuScript::adIcons_Mode, nullptr,
     "ModeSelectionBtnOnClick_RewrdAd", "ModeSelectionBtnOnClick_InterAd"},
    {"airline", &MainMenuScript::selectedBar_Airline, &MainMenuScript::adIcons_Airline, nullptr,
     "AirlineSelectionBtnOnClick_RewrdAd", "AirlineSelectionBtnOnClick_InterAd"},
    {"plane", &MainMenuScript::selectedBar_Plane, &MainMenuScript::adIcons_Plane, nullptr,
     "PlaneSelectionBtnOnClick_RewrdAd", "PlaneSelectionBtnOnClick_InterAd"},
    {"weather", &MainMenuScript::selectedBar_Weather, &MainMenuScript::adIcons_Weather, nullptr,
     "WeatherSelectionBtnOnClick_RewrdAd", "WeatherSelectionBtnOnClick_InterAd"},
    {"gadget", &MainMenuScript::selectedBar_Gadget, &MainMenuScript::adIcons_Gadget, nullptr,
     "GadgetSelectionBtnOnClick_RewrdAd", "GadgetSelectionBtnOnClick_InterAd"},
};

// Each pick handler names its row by position in kSelections, so a row inserted or moved there
// must be matched by the numbers here; a mismatch would move another panel's highlight.
void MainMenuScript::AvatarBtnOnClick(int index) {
    Pick(kSelections[0], index);
}
void MainMenuScript::FlagBtnOnClick(int index) {
    Pick(kSelections[1], index);
}
void MainMenuScript::characterSelectionBtnOnClick(int index) {
    Pick(kSelections[2], index);
}
void MainMenuScript::chapterSelectionBtnOnClick(int index) {
    Pick(kSelections[3], index);
}
void MainMenuScript::modeSelectionBtnOnClick(int index) {
    Pick(kSelections[4], index);
}
void MainMenuScript::airlineSelectionBtnOnClick(int index) {
    Pick(kSelections[5], index);
}
void MainMenuScript::PlaneSelectionBtnOnClick(int index) {
    Pick(kSelections[6], index);
}
void MainMenuScript::WeatherSelectionBtnOnClick(int index) {
    Pick(kSelections[7], index);
}
void MainMenuScript::GadgetSelectionBtnOnClick(int index) {
    Pick(kSelections[8], index);
}

void MainMenuScript::ThroughLoading(Ref<GameObject> panel, std::function<void()> next) {
    Show(panel, false);
    // The step runs later, when the bar completes, and several continuations use a bare this, so
    // it holds a reference to the component and tests it first. If the component is gone, next is
    // dropped.
    auto step = [self = Ref<MainMenuScript>(this), next = std::move(next)] {
        if (!self) return;
        Show(self->loadingPanel, false);
        next();
    };
    LoadingBar* bar = loadingPanel ? loadingPanel->GetComponent<LoadingBar>() : nullptr;
    if (!bar) {
        // Without a bar nothing would ever run the step and the menu would stop here.
        Log::Error("MainMenuScript: the loading panel has no LoadingBar; moving on without it.");
        step();
        return;
    }
    Show(loadingPanel, true);
    // The step is moved into the bar and must not be used after this line. Callers should not
    // assume that the next panel is up when ThroughLoading returns.
    bar->AddLoadingCompleteAction(std::move(step));
}

// A null mrec makes no MREC call at all, so the state left by earlier steps carries on. The
// interstitial switch arrives by value, decided at the press, and placement is used only when it
// is true.
void MainMenuScript::SaveStep(const char* mrec, bool interstitial, const char* placement,
                              Ref<GameObject> panel, std::function<void()> next) {
    if (mrec) AdsManager::ShowMrec(mrec);
    if (interstitial) AdsManager::ShowInterstitilAd(placement, true);
    ThroughLoading(std::move(panel), std::move(next));
}

std::function<void()> MainMenuScript::Reveal(Ref<GameObject> adIcon, const bool& iconSwitch,
                                             Ref<GameObject> panel) {
    // The icon and panel references are copied, but the switch is captured by reference and read
    // after Reveal has returned. The argument must therefore outlive the wait, as the
    // ZuRemoteConfig members do; a temporary or local bool would dangle.
    return [adIcon, &iconSwitch, panel] {
        Show(adIcon, iconSwitch);
        Show(panel, true);
    };
}

void MainMenuScript::saveAvatarBtnOnClick() {
    SaveStep("SaveAvatar", ZuRemoteConfig::Intr_avatar_selection, "AvatarSaveSettingBtnOnClick",
             avatarSelectionPanel, [this] {
                 ResetFlagPanel();
                 // This is the switch that saveFlagBtnOnClick tests for its interstitial, so the
                 // icon announces the ad of the coming save, not of this one.
                 Show(adIconSaveFlagBtn, ZuRemoteConfig::Intr_flag_selection);
                 Show(flagSelectionPanel, true);
             });
}

void MainMenuScript::saveFlagBtnOnClick() {
    SaveStep(nullptr, ZuRemoteConfig::Intr_flag_selection, "FlagSaveBtnOnClick", flagSelectionPanel, [this] {
        Show(adIconSavePlayerInfoBtn, ZuRemoteConfig::Intr_playerInfo_selection);
        InitializePlayerInfo();
        Show(playerInfoSelectionPanel, true);
    });
}

void MainMenuScript::savePlayerInfoBtnOnClick() {
    SaveStep(nullptr, ZuRemoteConfig::Intr_playerInfo_selection, "PlayerInfoSaveBtnOnClick",
             playerInfoSelectionPanel, [this] {
                 // Written inside the continuation: leaving while the bar is still filling keeps
                 // the flag at 0, and the next launch asks again.
                 engine::Prefs::SetInt("FirstTime", 1);
                 AdsManager::HideMrec();
                 ShowMainMenu();
             });
}

void MainMenuScript::playBtnOnClick() {
    // Play shows its MREC after the interstitial and after the menu is gone.
    if (ZuRemoteConfig::Intr_play_btn) AdsManager::ShowInterstitilAd("PlayBtnOnClick", true);
    Show(mainMenuSelectionPanel, false);
    // The interstitial was requested above, so this step passes false and its empty placement goes
    // unused. The menu is already hidden, and hiding it again changes nothing.
    SaveStep(
        "PlayBtnOnClick", false, "", mainMenuSelectionPanel,
        Reveal(adIconSaveCharacterBtn, ZuRemoteConfig::Intr_character_selection, characterSelectionPanel));
}

void MainMenuScript::SaveCharacterBtnOnClick() {
    // Two switches take part in each of these saves: the panel's own for the interstitial and the
    // next panel's for the icon there. Here character decides the ad and chapter decides the icon.
    SaveStep("CharacterBtnOnClick", ZuRemoteConfig::Intr_character_selection, "CharacterSaveBtnOnClick",
             characterSelectionPanel,
             Reveal(adIconSaveChapterBtn, ZuRemoteConfig::Intr_chapter_selection, chapterSelectionPanel));
}

void MainMenuScript::SaveChapterBtnOnClick() {
    SaveStep("ChapterBtnOnClick", ZuRemoteConfig::Intr_chapter_selection, "ChapterSaveBtnOnClick",
             chapterSelectionPanel,
             Reveal(adIconSaveModeBtn, ZuRemoteConfig::Intr_mode_selection, modeSelectionPanel));
}

void MainMenuScript::SaveModeBtnOnClick() {
    SaveStep(nullptr, ZuRemoteConfig::Intr_mode_selection, "ModeSaveBtnOnClick", modeSelectionPanel,
             Reveal(adIconSaveAirlineBtn, ZuRemoteConfig::Intr_airline_selection, airlineSelectionPanel));
}

void MainMenuScript::SaveAirlineBtnOnClick() {
    SaveStep(nullptr, ZuRemoteConfig::Intr_airline_selection, "AirlineSaveBtnOnClick", airlineSelectionPanel,
             Reveal(adIconSavePlaneBtn, ZuRemoteConfig::Intr_plane_selection, planeSelectionPanel));
}

void MainMenuScript::SavePlaneBtnOnClick() {
    SaveStep(nullptr, ZuRemoteConfig::Intr_plane_selection, "PlaneSaveBtnOnClick", planeSelectionPanel,
             Reveal(adIconSaveWeatherBtn, ZuRemoteConfig::Intr_weather_selection, weatherSelectionPanel));
}

void MainMenuScript::SaveWeatherBtnOnClick() {
    SaveStep(nullptr, ZuRemoteConfig::Intr_weather_selection, "WeatherSaveBtnOnClick", weatherSelectionPanel,
             Reveal(adIconSaveGadgetBtn, ZuRemoteConfig::Intr_gadget_selection, gadgetSelectionPanel));
}

void MainMenuScript::SaveGadgetBtnOnClick() {
    Log::Info("===== Gadget START 1 =====");
    // Last link of the chain: its continuation leaves for the game scene instead of revealing a
    // panel.
    SaveStep(nullptr, ZuRemoteConfig::Intr_gadget_selection, "GadgetSaveBtnOnClick", gadgetSelectionPanel,
             [this] {
                 Log::Info("===== Gadget Enter 2 =====");
                 if (AudioManager::instance) AudioManager::instance->StopBackgroundMusic();
                 AdsManager::HideMrec();
                 Show(loadingPanel, false);
                 Log::Info("===== BEFORE LOAD GAME SCENE =====");
                 // Set before the load so that the game scene does not begin with a slowed or
                 // paused value left over from earlier.
                 engine::Time::SetTimeScale(1.f);
                 engine::SceneManager::LoadScene("GameScene");
                 Log::Info("===== AFTER LOAD GAME SCENE =====");
             });
}

void MainMenuScript::InitializePlayerInfo() {
    if (genderDropdown) {
        // Clearing first keeps a second call from appending the same entries again. The value is
        // set without notifying, so listeners do not take the reset for the player's choice.
        genderDropdown->ClearOptions();
        genderDropdown->AddOptions(std::vector<std::string>{"Enter your Gender...", "Male", "Female"});
        genderDropdown->SetValueWithoutNotify(0);
        genderDropdown->RefreshShownValue();
    }
    if (ageDropdown) {
        std::vector<std::string> ages{"Enter your Age..."};
        // Entry 0 is the prompt, so entry n stands for age n + 2: entry 1 is 3 and entry 48 is 50,
        // 49 entries in all. Code that reads the dropdown must apply the same offset.
        for (int age = 3; age <= 50; ++age) ages.push_back(std::to_string(age));
        ageDropdown->ClearOptions();
        ageDropdown->AddOptions(ages);
        ageDropdown->SetValueWithoutNotify(0);
        ageDropdown->RefreshShownValue();
    }
    // The placeholder may be something other than text; the cast then yields null and the field is
    // left as it is.
    if (nameField && nameField->placeholder)
        if (auto* text = dynamic_cast<engine::Text*>(nameField->placeholder.get()))
            text->text = "Enter your Name...";
}

void MainMenuScript::SettingBtnOnClick() {
    AdsManager::ShowMrec("SettingBtnOnClick");
    // The empty panel reference hides nothing, so the main menu stays active underneath; that is
    // why saving just hides the settings panel and reopens nothing.
    ThroughLoading(
        {}, Reveal(adIconSaveSettingBtn, ZuRemoteConfig::Intr_setting_saveBtn_selection, settingsPanel));
}

void MainMenuScript::SettingSaveBtnOnClick() {
    AdsManager::HideMrec();
    // The same switch set the button's icon when the panel opened, so icon and ad agree unless it
    // changed in between.
    if (ZuRemoteConfig::Intr_setting_saveBtn_selection)
        AdsManager::ShowInterstitilAd("SettingSaveBtnOnClick", true);
    Show(settingsPanel, false);
}

void MainMenuScript::ExitBtnOnClick() {
    AdsManager::ShowMrec("ExitBtnOnClick");
    ThroughLoading({}, Reveal(adIconNoExitBtn, ZuRemoteConfig::Intr_exit_noBtn_selection, exitPanel));
}

void MainMenuScript::ExitNoBtnOnClick() {
    AdsManager::HideMrec();
    if (ZuRemoteConfig::Intr_exit_noBtn_selection) AdsManager::ShowInterstitilAd("ExitNoBtnOnClick", true);
    Show(exitPanel, false);
}

void MainMenuScript::ExitYesBtnOnClick() {
    engine::Application::Quit();
}

void MainMenuScript::LoadNextScene() {
    auto say = [] {
        Log::Info("✅ Loading next scene...");
        Log::Info("Loading next scene...");
        Log::Warning("Loading next scene...");
        Log::Error("Loading next scene...");
    };
    engine::Time::SetTimeScale(1.f);
    say();
    // Takes a scene number, not a name as the gadget step does, so it depends on which scene holds
    // number 2.
    engine::SceneManager::LoadScene(2);
    say();
}

}  // namespace game
