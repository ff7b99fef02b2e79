#include "scenes/shell/GameShell.h"

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/MarkerKeepOut.h"
#include "engine/ui/CanvasOrder.h"
#include "game/ads/MG_AdController.h"
#include "game/pranks/EventGame.h"
#include "game/state/HudFocus.h"
#include "game/state/MG_GameHandler.h"
#include "game/state/MG_UIManager.h"
#include "game/state/SceneNames.h"
#include "game/state/SettingsManager.h"
#include "game/state/SkyboxChanger.h"
#include "scenes/common/UiKit.h"
#include "scenes/content/GameContent.h"

namespace scenes {

using namespace scenes::ui;
using engine::GameObject;
using engine::Ref;
using engine::TextAnchor;

namespace {

// A centred modal panel with a title; returns the panel object. `name` is
// its field name (panels<i>), `part` names its box and title.
GameObject& Modal(engine::Transform& root, const std::string& name, const std::string& part,
                  const std::string& title, glm::vec2 size = {1100, 700}, float raise = 0.f) {
    auto& shade = FullScreenPanel(root, name, {0, 0, 0, 0.55f}).gameObject();
    auto& box =
        Panel(shade.transform(), part + "Box", {0.5f, 0.5f}, {0, raise}, size, {0.07f, 0.11f, 0.2f, 1.f});
    Label(box.transform(), part + "Title", title, 72, {0.5f, 1.f}, {0, -80}, {size.x - 80, 110},
          TextAnchor::MiddleCenter, palette::kText, true);
    return shade;
}

engine::Transform& BoxOf(GameObject& modal) {
    return *modal.transform().GetChild(0);
}

}  // namespace

ShellParts BuildGameShell(engine::Scene& scene) {
    auto& renderSettings = engine::RenderSettings::Of(scene);
    auto day = engine::Material::CreateSky("DaySky", {0.23f, 0.47f, 0.85f, 1.f}, {0.75f, 0.86f, 0.96f, 1.f},
                                           {0.45f, 0.47f, 0.5f, 1.f}, false);
    auto night = engine::Material::CreateSky("NightSky", {0.02f, 0.03f, 0.1f, 1.f}, {0.1f, 0.12f, 0.25f, 1.f},
                                             {0.05f, 0.05f, 0.07f, 1.f}, true);
    renderSettings.skybox = day;
    auto& sky = GameObject::Create("SkyboxChanger").AddComponent<game::SkyboxChanger>();
    sky.daySkybox = day;
    sky.nightSkybox = night;

    GameObject::Create("MG_AdController").AddComponent<game::MG_AdController>();

    auto& canvas = MakeCanvas("ShellCanvas", engine::CanvasOrder::Shell);
    auto& root = canvas.transform();

    // HUD along the top edge.
    auto& moneyBox = Panel(root, "moneyBox", {0.f, 1.f}, {170, -60}, {300, 90}, palette::kPanel);
    auto& moneyText = Label(moneyBox.transform(), "moneyText", "$500", 48, {0.5f, 0.5f}, {0, 0}, {280, 80},
                            TextAnchor::MiddleCenter, {1.f, 0.86f, 0.25f, 1.f}, true);
    // 860 wide, so the money box and the top-right buttons stay clear of it down to 5:4.
    auto& taskBox = Panel(root, "taskBox", {0.5f, 1.f}, {0, -60}, {860, 90}, palette::kPanel);
    auto& taskText = Label(taskBox.transform(), "taskText", "", 36, {0.5f, 0.5f}, {0, 0}, {830, 80});
    // Hung from the top edge just under TOOLS and pause: from the middle, a wide phone's
    // shorter canvas pulled it up under them.
    auto& elsaBox = Panel(root, "elsaBox", {1.f, 1.f}, {-200, -192}, {360, 110}, {0.16f, 0.24f, 0.4f, 0.8f});
    auto& elsaText = Label(elsaBox.transform(), "elsaSideText", "Hi! I'm your guide.", 28, {0.5f, 0.5f},
                           {0, 0}, {340, 100});
    // The task line and the guide's line speak in the sandbox only, and only
    // while they have something to say.
    auto& focus = GameObject::Create("hudFocus").AddComponent<game::HudFocus>();
    // Claimed now, so the builders after this one can hand it their boxes.
    game::HudFocus::instance.Claim(focus);
    focus.AddBox(game::HudFocus::Focus::Sandbox, taskBox.gameObject(), &taskText);
    focus.AddBox(game::HudFocus::Focus::Sandbox, elsaBox.gameObject(), &elsaText);
    auto& pauseBtn =
        MakeButton(root, "pauseBtn", "II", {1.f, 1.f}, {-80, -70}, {110, 110}, palette::kPanel, 52);
    auto& toolBtn =
        MakeButton(root, "toolBtn", "TOOLS", {1.f, 1.f}, {-230, -70}, {170, 110}, palette::kPanel, 32);
    // Edge markers keep off the corners' buttons and the money.
    for (engine::GameObject* g : {&pauseBtn.gameObject(), &toolBtn.gameObject(), &moneyBox.gameObject()})
        g->AddComponent<engine::MarkerKeepOut>();
    auto& alert = Panel(root, "alertText", {0.5f, 0.72f}, {0, 0}, {1100, 110}, {0.85f, 0.2f, 0.2f, 0.92f});
    Label(alert.transform(), "alertMessage", "", 40, {0.5f, 0.5f}, {0, 0}, {1060, 100});
    alert.gameObject().SetActive(false);

    // Panel 0: pause, with resume, retry, home and the volume sliders.
    // Raised and kept short: the objectives strip goes below it and the task keys above it,
    // all clear of the banner along the screen's foot, down to a 21:9 screen.
    auto& pause = Modal(root, "panels0", "pausePanel", "PAUSED", {1100, 534}, 68.f);
    auto& pb = BoxOf(pause);
    auto& resume =
        MakeButton(pb, "resumeButton", "RESUME", {0.5f, 0.65f}, {0, 0}, {460, 100}, palette::kButtonGreen);
    auto& retry = MakeButton(pb, "retryButton", "RETRY", {0.3f, 0.43f}, {0, 0}, {380, 90}, palette::kButton);
    auto& home =
        MakeButton(pb, "homeButton", "HOME", {0.7f, 0.43f}, {0, 0}, {380, 90}, palette::kButtonBlue);
    // Music and sound side by side: two rows of knobs would touch in a box this short.
    Label(pb, "musicLabel", "Music", 40, {0.1f, 0.18f}, {0, 0}, {160, 64}, TextAnchor::MiddleLeft);
    Label(pb, "soundLabel", "Sound", 40, {0.58f, 0.18f}, {0, 0}, {160, 64}, TextAnchor::MiddleLeft);
    auto& musicSlider = MakeSlider(pb, "musicSlider", {0.3f, 0.18f}, {0, 0}, {260, 36});
    auto& soundSlider = MakeSlider(pb, "soundSlider", {0.8f, 0.18f}, {0, 0}, {260, 36});
    auto& volumes = pause.AddComponent<game::SettingsManager>();
    volumes.musicSlider = &musicSlider;
    volumes.soundSlider = &soundSlider;

    // Panel 1: level complete.
    auto& complete = Modal(root, "panels1", "levelCompletePanel", "LEVEL COMPLETE!");
    auto& cb = BoxOf(complete);
    Label(cb, "levelCompleteText", "Great flying, monkey!", 48, {0.5f, 0.6f}, {0, 0}, {900, 90});
    auto& next =
        MakeButton(cb, "nextButton", "NEXT", {0.5f, 0.3f}, {0, 0}, {420, 120}, palette::kButtonGreen);

    // Panel 2: day ended.
    auto& dayEnded = Modal(root, "panels2", "dayEndedPanel", "DAY ENDED");
    auto& db = BoxOf(dayEnded);
    Label(db, "dayEndedText", "The airliner is parked for the night.", 44, {0.5f, 0.6f}, {0, 0}, {950, 90});
    auto& cont =
        MakeButton(db, "continueButton", "CONTINUE", {0.5f, 0.3f}, {0, 0}, {460, 120}, palette::kButton);

    // Panel 3: the welcome shown once on a fresh install.
    auto& welcome = Modal(root, "panels3", "welcomePanel", "WELCOME ABOARD!");
    auto& wb = BoxOf(welcome);
    Label(wb, "welcomeText",
          "You are the monkey on this airliner.\nHelp with the flight's jobs, or just have fun.", 42,
          {0.5f, 0.58f}, {0, 0}, {1000, 200});
    auto& letsGo =
        MakeButton(wb, "letsGoButton", "LET'S GO", {0.5f, 0.22f}, {0, 0}, {460, 120}, palette::kButtonGreen);

    // Panels 4 and 5: the tool host bar and the tool panel it toggles.
    auto& toolHost = Element(root, "panels4", {1.f, 1.f}, {-230, -150}, {10, 10});
    // Between the guide's line above and the pick button below.
    auto& toolPanel = Panel(root, "panels5", {1.f, 0.5f}, {-230, 0}, {300, 420}, {0.16f, 0.24f, 0.4f, 1.f});
    Label(toolPanel.transform(), "toolPanelTitle", "TOOLS", 40, {0.5f, 1.f}, {0, -50}, {280, 70},
          TextAnchor::MiddleCenter, palette::kText, true);
    auto& resetMoney = MakeButton(toolPanel.transform(), "resetMoneyButton", "RESET $", {0.5f, 0.62f}, {0, 0},
                                  {240, 90}, palette::kButton, 34);
    auto& newDay = MakeButton(toolPanel.transform(), "newDayButton", "END DAY", {0.5f, 0.32f}, {0, 0},
                              {240, 90}, palette::kButtonRed, 34);

    // The handler and the manager; the manager first, so its start-up hide
    // does not click before the handler is there.
    auto& uiGo = GameObject::Create("MG_UIManager");
    auto& ui = uiGo.AddComponent<game::MG_UIManager>();
    ui.panels = {Ref<GameObject>(pause),    Ref<GameObject>(complete),
                 Ref<GameObject>(dayEnded), Ref<GameObject>(welcome),
                 Ref<GameObject>(toolHost), Ref<GameObject>(toolPanel.gameObject())};
    ui.taskText = &taskText;
    // The sandbox task line; the missions speak through their own bar.
    auto texts = content::ShellTexts();
    ui.taskTextString = std::move(texts.tasks);
    ui.elsataskTextString = std::move(texts.guide);
    ui.elsaSideText = &elsaText;
    ui.alertText = &alert.gameObject();
    ui.resumeBtn = &resume.gameObject();

    for (GameObject* modal : {&pause, &complete, &dayEnded, &welcome}) focus.AddModal(*modal);

    auto& handlerGo = GameObject::Create("MG_GameHandler");
    auto& handler = handlerGo.AddComponent<game::MG_GameHandler>();
    handler.moneyText = &moneyText;

    Ref<game::MG_UIManager> uiRef(ui);
    Ref<game::MG_GameHandler> handlerRef(handler);
    auto click = [uiRef](int type) {
        return [uiRef, type] {
            if (uiRef) uiRef->ButtonClick(type);
        };
    };
    // The pause panel doubles as the guide's task list, which retitles it
    // while open; closed, it is the pause panel again.
    Ref<engine::Text> pauseTitle(BoxOf(pause).GetChild(0)->gameObject().GetComponent<engine::Text>());
    pause.AddComponent<game::EventGame>().OnDisableEvent.AddListener([pauseTitle] {
        if (pauseTitle) pauseTitle->text = "PAUSED";
    });
    pauseBtn.onClick.AddListener(click(0));
    resume.onClick.AddListener(click(1));
    retry.onClick.AddListener(click(2));
    home.onClick.AddListener(click(3));
    toolBtn.onClick.AddListener([uiRef] {
        if (uiRef) uiRef->ToolBtnClick();
    });
    next.onClick.AddListener([uiRef, handlerRef] {
        if (handlerRef) handlerRef->OnNextButtonPressed();
        if (uiRef) uiRef->HideAllPanels();
        engine::SceneManager::LoadScene(game::scene_names::kGameScene);
    });
    cont.onClick.AddListener([uiRef] {
        if (uiRef) uiRef->ClearPrefsAndReloadScene();
    });
    resetMoney.onClick.AddListener([handlerRef] {
        if (handlerRef) handlerRef->ResetMoney();
    });
    newDay.onClick.AddListener([uiRef] {
        if (uiRef) uiRef->GameOverCall();
    });
    letsGo.onClick.AddListener([uiRef] {
        if (uiRef) uiRef->HideAllPanels();
    });
    return {&handler, &ui, &pause};
}

}  // namespace scenes
