#pragma once
// MainMenuScript: the menu scene's chain of full-screen panels. A first
// launch walks through avatar, flag and player info before the main menu;
// later launches open the main menu at once. Play leads through character,
// chapter, mode, airline, plane, weather and gadget to "GameScene". Every
// step passes through the loading panel, whose bar runs the step's
// continuation when it is full; picks and saves ask for ads on the way.
//
// Picks only move a highlight: nothing picked is stored. The one value this
// component writes is "FirstTime", when the player-info panel is saved.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"

namespace game {

class MainMenuScript : public engine::Behaviour {
public:
    using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

    // Panels. loadingPanel carries a LoadingBar.
    engine::Ref<engine::GameObject> loadingPanel, avatarSelectionPanel, flagSelectionPanel,
        playerInfoSelectionPanel, mainMenuSelectionPanel, settingsPanel, exitPanel, modeSelectionPanel,
        characterSelectionPanel, chapterSelectionPanel, airlineSelectionPanel, planeSelectionPanel,
        weatherSelectionPanel, gadgetSelectionPanel;

    // Per selection panel: a highlight bar and an ad icon per entry, in entry order.
    ObjectList selectedBar_Avatars, adIcons_Avatars, selectedBar_Flags, adIcons_Flags, selectedBar_Character,
        adIcons_character, selectedBar_Chapter, adIcons_Chapter, selectedBar_Mode, adIcons_Mode,
        selectedBar_Airline, adIcons_Airline, selectedBar_Plane, adIcons_Plane, selectedBar_Weather,
        adIcons_Weather, selectedBar_Gadget, adIcons_Gadget;

    // Shown on a save, play or "no" button when it will show an interstitial.
    engine::Ref<engine::GameObject> adIconSaveAvatarBtn, adIconSaveFlagBtn, adIconSavePlayerInfoBtn,
        adIconPlayBtn, adIconSaveModeBtn, adIconSaveCharacterBtn, adIconSaveAirlineBtn, adIconSavePlaneBtn,
        adIconSaveChapterBtn, adIconSaveWeatherBtn, adIconSaveGadgetBtn, adIconSaveSettingBtn,
        adIconNoExitBtn;

    engine::Ref<engine::InputField> nameField;
    engine::Ref<engine::Dropdown> genderDropdown, ageDropdown;

    void Start() override;

    // Pick handlers, bound with the entry index.
    void AvatarBtnOnClick(int index);
    void FlagBtnOnClick(int index);
    void characterSelectionBtnOnClick(int index);
    void chapterSelectionBtnOnClick(int index);
    void modeSelectionBtnOnClick(int index);
    void airlineSelectionBtnOnClick(int index);
    void PlaneSelectionBtnOnClick(int index);
    void WeatherSelectionBtnOnClick(int index);
    void GadgetSelectionBtnOnClick(int index);

    // Save handlers: each moves on through the loading panel.
    void saveAvatarBtnOnClick();
    void saveFlagBtnOnClick();
    void savePlayerInfoBtnOnClick();
    void SaveCharacterBtnOnClick();
    void SaveChapterBtnOnClick();
    void SaveModeBtnOnClick();
    void SaveAirlineBtnOnClick();
    void SavePlaneBtnOnClick();
    void SaveWeatherBtnOnClick();
    void SaveGadgetBtnOnClick();

    // Main menu.
    void playBtnOnClick();
    void SettingBtnOnClick();
    void SettingSaveBtnOnClick();
    void ExitBtnOnClick();
    void ExitNoBtnOnClick();
    void ExitYesBtnOnClick();
    void LoadNextScene();

private:
    struct Selection;
    static const Selection kSelections[];
    void Pick(const Selection& s, int index);
    // Shows every icon (or none, when `iconsOn` is false), hides the icon of
    // `index`, and highlights only the bar of `index`.
    static void Highlight(ObjectList& bars, ObjectList& icons, bool iconsOn, int index);
    void ResetAvatarPanel();
    void ResetFlagPanel();
    void InitializePlayerInfo();
    // Hides `panel`, shows the loading panel and adds `next` to its bar's
    // completion; `next` first hides the loading panel again.
    void ThroughLoading(engine::Ref<engine::GameObject> panel, std::function<void()> next);
    void ShowMainMenu();
    // A save step: the MREC (when named), the interstitial (when its switch
    // is on), then through the loading panel.
    void SaveStep(const char* mrec, bool interstitial, const char* placement,
                  engine::Ref<engine::GameObject> panel, std::function<void()> next);
    // A continuation that sets an ad icon by its switch (read when it runs) and shows a panel.
    static std::function<void()> Reveal(engine::Ref<engine::GameObject> adIcon, const bool& iconSwitch,
                                        engine::Ref<engine::GameObject> panel);
};

}  // namespace game
