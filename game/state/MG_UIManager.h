#pragma once
// MG_UIManager: the gameplay scene's panels and HUD texts, and the pause,
// resume, retry, home and day-ended flows. Panels by index: 0 pause /
// objectives, 1 level complete, 2 day ended, 3 first-start welcome,
// 4 tool panel host, 5 tool panel.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

class MG_UIManager : public engine::Behaviour {
public:
    static inline engine::Ref<MG_UIManager> instance;

    std::vector<engine::Ref<engine::GameObject>> panels;
    int currentPanelIndex = -1;
    engine::Ref<engine::Text> taskText;
    std::vector<std::string> taskTextString;
    std::vector<std::string> elsataskTextString;
    engine::Ref<engine::Text> elsaSideText;
    engine::Ref<engine::GameObject> alertText;  // its first child carries the text
    engine::Ref<engine::GameObject> removeAdsBtn;
    engine::Ref<engine::Behaviour> claimBtn;  // the objectives panel's tap-to-claim control
    engine::Ref<engine::GameObject> resumeBtn;
    bool wasOffOnce = true;
    bool isFlyer = false;
    std::vector<engine::Ref<engine::GameObject>> fpsPickedItems;

    void Awake() override;
    void OnDestroy() override;

    void ShowPanel(int panelIndex);
    void HideAllPanels();
    void DisplayText(int index);
    void DisplayStartText(int index);
    void DisplayElsaText(int index);
    void DisplayAlertText(const std::string& text);
    void ButtonClick(int buttonType);
    void OnButtonClick(int buttonType);
    void OpenObjectivePanelClaimBtn();
    void CloseObjectivePanel();
    void ToolBtnClick();
    void GameOverCall();
    void ClearGamePref();
    void ClearPrefsAndReloadScene();
    void DeleteCustomerPrefs();
    void RemoveAds();
    void ActiveDeactivateBtn(bool state);
    void CallObjectiveCall(int num);
    void DisableAllProps();
    void EnableFlyer(int currentItem);
    void ShowAnalytics(const std::string& statement);

private:
    void PlayClick();
    void HidePanels();
    void EndMenuPause();

    // Set while the pause button holds game time still, so only that pause is undone.
    bool menuPaused_ = false;
    engine::Routine AlertRoutine(std::string text);
    engine::Routine DayEndedRoutine();
    engine::Routine ReloadRoutine(float delay);
};

}  // namespace game
