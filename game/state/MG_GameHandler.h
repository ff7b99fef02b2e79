#pragma once
// MG_GameHandler: the gameplay shell's money, guide arrows, sound shortcuts
// and camera views. Runs the first-install set-up each time it is enabled.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "engine/ui/Text.h"

namespace game {

// Present in the scene whose load ran the first-install set-up: that marks
// the install done as the handler is enabled, before any Start can ask.
struct FirstInstallInThisLoad : engine::SceneService {
    explicit FirstInstallInThisLoad(engine::Scene&) {}
};

class MG_GameHandler : public engine::Behaviour {
public:
    static inline engine::Ref<MG_GameHandler> instance;

    engine::Ref<engine::Text> nameDisplayText;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Camera> mainCam;
    std::vector<engine::Ref<engine::GameObject>> playerView;
    int currentMoney = 0;
    engine::Ref<engine::GameObject> eleArrow;
    engine::Ref<engine::Outline> eleOutline;
    engine::Ref<engine::GameObject> monkeyArrow;
    engine::Ref<engine::Outline> monkeyOutline;

    void OnEnable() override;
    void Start() override;

    void EnableArrow(bool state);
    void EnableMonkeyArrow(bool state);
    void AddMoney(int amount);
    void ResetMoney();
    int GetCurrentMoney() const { return currentMoney; }
    void UpdateMoneyUI();
    void PlayBtnClkSound();
    void PlaySoundEffects(int num);
    void CompleteLevel();
    void OnNextButtonPressed();
    void SwitchSceneCamera(int viewNumber);
    void ChangeInteractableLayer(engine::GameObject* obj);
    void ChangeNotInteractableLayer(engine::GameObject* obj);
    void ShowAds(const std::string& placement);
    void HideAds();

private:
    engine::Routine ShowWelcomePanel();
};

}  // namespace game
