#include "scenes/MainMenuScene.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/ads/MG_AdController.h"
#include "game/state/LoadingBar.h"
#include "game/state/LoadingController.h"
#include "game/state/SettingManager.h"
#include "scenes/common/Services.h"
#include "scenes/common/UiKit.h"

namespace scenes {

using namespace scenes::ui;
using engine::GameObject;

void BuildMainMenuScene(engine::Scene&) {
    BuildBackdropCamera(0.22f, 0.45f, 0.78f);
    GameObject::Create("MG_AdController").AddComponent<game::MG_AdController>();

    auto& canvas = MakeCanvas("MenuCanvas");
    auto& root = canvas.transform();
    FullScreenPanel(root, "menuBackground", {0.22f, 0.45f, 0.78f, 1.f});

    // Main panel: the title, Play and Settings.
    auto& main = Fill(root, "mainPanel");
    Label(main.transform(), "menuTitle", "SKY MONKEY", 120, {0.5f, 0.78f}, {0, 0}, {1600, 160},
          engine::TextAnchor::MiddleCenter, {1, 1, 1, 1}, true);
    Label(main.transform(), "menuSubtitle", "Security check, boarding, and a cabin full of pranks", 44,
          {0.5f, 0.66f}, {0, 0}, {1600, 80}, engine::TextAnchor::MiddleCenter, {1.f, 0.93f, 0.6f, 1.f});
    auto& play = MakeButton(main.transform(), "playBtn", "PLAY", {0.5f, 0.45f}, {0, 0}, {520, 150},
                            palette::kButtonGreen, 64);
    auto& settingsBtn = MakeButton(main.transform(), "settingsBtn", "SETTINGS", {0.5f, 0.26f}, {0, 0},
                                   {420, 110}, palette::kButtonBlue, 44);

    // Settings panel: sound and music switches that apply on save.
    auto& settings = FullScreenPanel(root, "settingsPanel", {0, 0, 0, 0.6f}).gameObject();
    auto& st = Panel(settings.transform(), "settingsBox", {0.5f, 0.5f}, {0, 0}, {1000, 640},
                     {0.07f, 0.11f, 0.2f, 1.f})
                   .transform();
    Label(st, "settingsTitle", "SETTINGS", 64, {0.5f, 1.f}, {0, -70}, {900, 100},
          engine::TextAnchor::MiddleCenter, palette::kText, true);
    Label(st, "soundLabel", "Sound", 48, {0.3f, 0.62f}, {0, 0}, {300, 80}, engine::TextAnchor::MiddleLeft);
    Label(st, "musicLabel", "Music", 48, {0.3f, 0.42f}, {0, 0}, {300, 80}, engine::TextAnchor::MiddleLeft);
    auto& soundButton =
        MakeButton(st, "soundButton", "", {0.72f, 0.62f}, {0, 0}, {150, 90}, palette::kPanelLight);
    auto& musicButton =
        MakeButton(st, "musicButton", "", {0.72f, 0.42f}, {0, 0}, {150, 90}, palette::kPanelLight);
    auto& soundImage =
        Panel(soundButton.transform(), "soundImage", {0.5f, 0.5f}, {0, 0}, {70, 70}, {1, 1, 1, 1}, false);
    auto& musicImage =
        Panel(musicButton.transform(), "musicImage", {0.5f, 0.5f}, {0, 0}, {70, 70}, {1, 1, 1, 1}, false);
    soundImage.raycastTarget = musicImage.raycastTarget = false;
    auto& saveButton =
        MakeButton(st, "saveButton", "SAVE", {0.5f, 0.14f}, {0, 0}, {320, 100}, palette::kButtonGreen);
    auto& closeSettings =
        MakeButton(st, "closeSettingsBtn", "X", {1.f, 1.f}, {-60, -60}, {80, 80}, palette::kButtonRed);
    auto& sm = settings.AddComponent<game::SettingManager>();
    sm.soundButton = &soundButton;
    sm.musicButton = &musicButton;
    sm.saveButton = &saveButton;
    sm.soundImage = &soundImage;
    sm.musicImage = &musicImage;
    sm.onSprite = engine::Sprite::Builtin(engine::BuiltinSprite::Tick);
    sm.offSprite = engine::Sprite::Builtin(engine::BuiltinSprite::Circle);
    settings.SetActive(false);

    // Loading panel: the controller's bar loads the gameplay scene; a tip bar
    // underneath fills on its own and then changes its line.
    auto& loading = FullScreenPanel(root, "loadingPanel", {0.1f, 0.16f, 0.3f, 1.f}).gameObject();
    auto& lt = loading.transform();
    Label(lt, "loadingTitle", "Boarding...", 72, {0.5f, 0.6f}, {0, 0}, {1400, 120},
          engine::TextAnchor::MiddleCenter, palette::kText, true);
    auto& loadingBar = Bar(lt, "loadingBar", {0.5f, 0.4f}, {0, 0}, {1000, 50});
    auto& tipBar = Bar(lt, "tipBar", {0.5f, 0.3f}, {0, 0}, {600, 16}, {1.f, 0.8f, 0.3f, 1.f});
    auto& tip = Label(lt, "tipText", "Tip: stow every bag before closing the bins.", 36, {0.5f, 0.22f},
                      {0, 0}, {1400, 60});
    auto& lc = loading.AddComponent<game::LoadingController>();
    lc.loadingBar = &loadingBar;
    lc.sceneNo = 2;
    lc.delayBeforeLoading = 0.5f;
    lc.loadingDuration = 2.f;
    auto& lb = loading.AddComponent<game::LoadingBar>();
    lb.fillImage = &tipBar;
    lb.loadingTime = 1.5f;
    lb.SetLoadingCompleteAction([t = engine::Ref<engine::Text>(&tip)] {
        if (t) t->text = "Tip: look at a bag and press PICK.";
    });
    loading.SetActive(false);

    engine::Ref<GameObject> mainRef(main), settingsRef(settings), loadingRef(loading);
    play.onClick.AddListener([=] {
        if (mainRef) mainRef->SetActive(false);
        if (loadingRef) loadingRef->SetActive(true);
        if (game::LoadingController::instance) game::LoadingController::instance->skipLoadScene = false;
    });
    settingsBtn.onClick.AddListener([=] {
        if (settingsRef) settingsRef->SetActive(true);
    });
    closeSettings.onClick.AddListener([=] {
        if (settingsRef) settingsRef->SetActive(false);
    });
}

}  // namespace scenes
