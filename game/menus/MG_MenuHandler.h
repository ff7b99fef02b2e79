#pragma once
// MG_MenuHandler: the menu scene's panel switcher. It keeps a table of
// full-screen panels and shows exactly one at a time. "Open" operations pass
// through the loading panel (index 1) for half a second, most with an
// analytics event and an interstitial; "Close" operations go straight back
// with a "back" event. Analytics, ads and the rating prompt are asked for
// only while an MG_AdController exists; navigation works without one.
//
// Table: 0 main menu, 1 loading (carries the LoadingController), 2 exit
// confirmation, 3 privacy question, 4 settings, 5 mode, 6 character,
// 7 chapter, 8 weather, 9 monkey, 10 mini monkey, 11 security guard,
// 12 elephant, 13 provoke monster, 14 environment, 15 domestic ranch
// animals, 16 item to tease.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace game {

class LoadingController;

class MG_MenuHandler : public engine::Behaviour {
public:
    // The most recently enabled handler.
    static const engine::Ref<MG_MenuHandler>& Instance() { return instance_; }

    std::vector<engine::Ref<engine::GameObject>> mainMenuPanels;
    std::string privacyLink;

    void OnEnable() override;
    void Start() override;

    // Hides every panel of the table but `panelIndex`, then clicks.
    void OpenSelectedPanel(int panelIndex);

    void OpenModeSelection();
    void CloseModeSelection();
    void OpenChracterSelection();
    void CloseChracterSelection();
    void OpenChapterPanel();
    void CloseChapterPanel();
    void OpenWeatherSelection();
    void CloseWeatherSelection();
    void OpenMonkeyPanel();
    void CloseMonkeyPanel();
    void OpenMiniMonkeyPanel();
    void CloseMiniMonkeyPanel();
    void OpenSecurityGuardPanel();
    void CloseSecurityGuardPanel();
    void OpenElephantPanel();
    void CloseElephantPanel();
    void OpenProvokeMonsterPanel();
    void CloseProvokeMonsterPanel();
    void OpenEnironmentPanel();
    void CloseEnironmentPanel();
    void OpenDomesticRanchAnimalsPanel();
    void CloseDomesticRanchAnimalsPanel();
    void OpenItemToTeasePanel();
    void CloseItemToTeasePanel();

    // The loading panel, this time letting its controller load the gameplay scene.
    void LoadGameplay();

    void PlayBtnClick();
    void ContinueBtnClick();
    void SettingBtnClick();
    void CloseSetting();
    void CloseNamePanel();
    void ExitBtnClick();
    void ExitYesBtnClick();
    void ExitNoBtnClick();
    void PrivacyBtnClick();
    void PrivacyYesBtnClick();
    void PrivacyNoBtnClick();

    void ShowAnalytics(const std::string& statement);
    void ShowAds(const std::string& placement);
    void HideAds();
    void PlayBtnClkSound();

private:
    // Through the loading panel to `target`; `placement` (when not empty)
    // is sent as an event and asked for as an interstitial.
    void Open(int target, const char* placement);
    // Straight to `target`, then the back event (when not empty).
    void Close(int target, const char* event);
    // Event, then interstitial, each only with an MG_AdController.
    void EventAndInterstitial(const std::string& placement);
    // The loading panel's controller, or null with an error line.
    LoadingController* Loader();
    engine::Routine CallAdLoading(int num);

    inline static engine::Ref<MG_MenuHandler> instance_;
};

}  // namespace game
