// The missions' interface: the message bar, the objective bar with its
// entries and ticks, the security check's decision panel and buttons, the
// place button, and the level-complete and level-failed panels.
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/MarkerKeepOut.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/RectMask2D.h"
#include "game/interaction/ReleasePointerOnShow.h"
#include "game/state/HudFocus.h"
#include "scenes/common/UiKit.h"
#include "scenes/gameplay/LevelParts.h"

namespace scenes::level {

using namespace scenes::ui;
using engine::GameObject;
using engine::TextAnchor;
using engine::Transform;

namespace {

constexpr int kObjectiveEntries = 3;

// A centred modal with a title and a line of text; returns the shade object.
GameObject& ResultPanel(Transform& root, const std::string& name, const std::string& title,
                        const std::string& line, glm::vec4 titleColor) {
    auto& shade = FullScreenPanel(root, name, {0.f, 0.f, 0.f, 0.6f}).gameObject();
    shade.AddComponent<game::ReleasePointerOnShow>();
    // Opaque: the HUD behind (the countdown's "0s", the anger meter) showed through the words.
    glm::vec4 boxColor = palette::kPanel;
    boxColor.a = 1.f;
    auto& box = Panel(shade.transform(), name + "Box", {0.5f, 0.5f}, {0.f, 0.f}, {1100.f, 640.f}, boxColor);
    Label(box.transform(), name + "Title", title, 76, {0.5f, 1.f}, {0.f, -90.f}, {1000.f, 120.f},
          TextAnchor::MiddleCenter, titleColor, true);
    Label(box.transform(), name + "Text", line, 42, {0.5f, 0.58f}, {0.f, 0.f}, {980.f, 160.f});
    shade.SetActive(false);
    return shade;
}

}  // namespace

MissionUi BuildMissionUi() {
    MissionUi ui;
    auto& hud = MakeCanvas("MissionHud", engine::CanvasOrder::Hud);
    Transform& root = hud.transform();
    // The whole mission HUD stands back while the player is in the sandbox.
    if (game::HudFocus::instance) game::HudFocus::instance->AddBox(game::HudFocus::Focus::Mission, hud.gameObject());

    // Message bar, under the top row's buttons and clear of the objective bar.
    auto& bar =
        Panel(root, "msgBarUi", {0.5f, 0.825f}, {0.f, 0.f}, {1400.f, 96.f}, {0.05f, 0.08f, 0.16f, 0.9f});
    ui.msgBarUi = &bar.gameObject();
    ui.msgBarText = &Label(bar.transform(), "msgBarText", "", 44, {0.5f, 0.5f}, {0.f, 0.f}, {1360.f, 90.f},
                           TextAnchor::MiddleCenter, {1.f, 0.9f, 0.35f, 1.f}, true);
    ui.msgBarUi->SetActive(false);

    // Objective bar: one entry on show at a time, all laid out at the same place.
    auto& objectives = Element(root, "objectiveBarUi", {0.f, 0.7f}, {340.f, 0.f}, {620.f, 150.f});
    ui.objectiveBarUi = &objectives;
    objectives.AddComponent<engine::MarkerKeepOut>();
    // A done entry slides out of its own slot: unclipped it passed under the
    // countdown panels that stand just right of the bar.
    objectives.AddComponent<engine::RectMask2D>();
    // The title's own tab, on top of the entry: bare, its yellow vanished against the pale
    // cabin wall and the sky.
    auto& titleBox = Panel(objectives.transform(), "objectiveBarTitleBox", {0.5f, 1.f}, {-200.f, -20.f},
                           {220.f, 40.f}, palette::kPanel);
    titleBox.raycastTarget = false;
    Label(titleBox.transform(), "objectiveBarTitle", "OBJECTIVE", 30, {0.5f, 0.5f}, {10.f, 2.f}, {200.f, 40.f},
          TextAnchor::MiddleLeft, {1.f, 0.85f, 0.3f, 1.f}, true);
    for (int i = 0; i < kObjectiveEntries; ++i) {
        const std::string n = std::to_string(i);
        auto& entry = Panel(objectives.transform(), "objectives" + n, {0.5f, 0.5f}, {0.f, -15.f},
                            {620.f, 100.f}, palette::kPanel);
        auto& text = Label(entry.transform(), "objectiveBarText" + n, "", 34, {0.f, 0.5f}, {260.f, 0.f},
                           {480.f, 90.f}, TextAnchor::MiddleLeft);
        Panel(entry.transform(), "objectives" + n + "CheckBox", {1.f, 0.5f}, {-55.f, 0.f}, {64.f, 64.f},
              {1.f, 1.f, 1.f, 0.25f});
        auto& tickHolder =
            Element(entry.transform(), "objectiveBarTickUi" + n, {1.f, 0.5f}, {-55.f, 0.f}, {64.f, 64.f});
        auto& tick = Panel(tickHolder.transform(), "Tick", {0.5f, 0.5f}, {0.f, 0.f}, {64.f, 64.f},
                           {0.3f, 0.95f, 0.4f, 1.f}, false);
        tick.sprite = engine::Sprite::Builtin(engine::BuiltinSprite::Tick);
        tick.raycastTarget = false;
        tickHolder.SetActive(false);
        ui.objectiveEntries.push_back(&entry.gameObject());
        ui.objectiveTicks.push_back(&tickHolder);
        ui.objectiveTexts.push_back(&text);
    }
    objectives.SetActive(false);

    // Security check: the decision panel with the passenger's product pictures.
    // Held to the right edge, between the guide's box and the drop button, so
    // the two never meet however wide the screen is.
    auto& panel = Panel(root, "securityUI", {1.f, 0.f}, {-340.f, 500.f}, {600.f, 360.f}, palette::kPanel);
    panel.gameObject().AddComponent<game::ReleasePointerOnShow>();
    ui.securityUI = &panel.gameObject();
    Label(panel.transform(), "securityUITitle", "SCAN RESULT", 42, {0.5f, 1.f}, {0.f, -40.f}, {560.f, 64.f},
          TextAnchor::MiddleCenter, {1.f, 0.85f, 0.3f, 1.f}, true);
    auto& image1 = Element(panel.transform(), "productImage1", {0.5f, 0.5f}, {-140.f, 0.f}, {128.f, 128.f});
    ui.productImage1 = &image1.AddComponent<engine::Image>();
    ui.productImage1->preserveAspect = true;
    auto& image2 = Element(panel.transform(), "productImage2", {0.5f, 0.5f}, {140.f, 0.f}, {128.f, 128.f});
    ui.productImage2 = &image2.AddComponent<engine::Image>();
    ui.productImage2->preserveAspect = true;
    Label(panel.transform(), "securityUIHint", "Safe items? CLEAR.  Danger? REJECT.", 28, {0.5f, 0.f},
          {0.f, 40.f}, {580.f, 50.f});
    ui.securityUI->SetActive(false);

    ui.scannerButton = &MakeButton(root, "scannerButton", "SCAN", {0.5f, 0.2f}, {0.f, 0.f}, {320.f, 120.f},
                                   palette::kButtonBlue, 46);
    // On the scan button's row (never shown together), clear of the banner below.
    ui.acceptedButton = &MakeButton(root, "acceptedButton", "CLEAR", {0.38f, 0.2f}, {0.f, 0.f},
                                    {320.f, 120.f}, palette::kButtonGreen, 46);
    ui.rejectedButton = &MakeButton(root, "rejectedButton", "REJECT", {0.62f, 0.2f}, {0.f, 0.f},
                                    {320.f, 120.f}, palette::kButtonRed, 46);
    // Green as PICK is: beside the orange DROP it must not read as the same kind of press.
    ui.placeButton = &MakeButton(root, "placeButton", "PLACE BAG", {0.5f, 0.2f}, {0.f, 0.f}, {360.f, 120.f},
                                 palette::kButtonGreen, 44);
    for (engine::Button* b : {ui.scannerButton, ui.acceptedButton, ui.rejectedButton, ui.placeButton})
        b->gameObject().SetActive(false);

    auto& panels = MakeCanvas("MissionPanels", engine::CanvasOrder::MissionResults);
    auto& complete = ResultPanel(panels.transform(), "levelCompleteUi", "MISSION COMPLETE!",
                                 "Nice work! On to the next job.",
                                 {0.4f, 0.95f, 0.5f, 1.f});
    auto& cb = *complete.transform().GetChild(0);
    ui.levelCompleteUi = &complete;
    ui.levelCompleteText = cb.Find("levelCompleteUiText")->gameObject().GetComponent<engine::Text>();
    ui.levelCompleteNext = &MakeButton(cb, "levelCompleteNextBtn", "NEXT", {0.32f, 0.2f}, {0.f, 0.f},
                                       {380.f, 120.f}, palette::kButtonGreen);
    ui.levelCompleteHome = &MakeButton(cb, "levelCompleteHomeBtn", "HOME", {0.68f, 0.2f}, {0.f, 0.f},
                                       {380.f, 120.f}, palette::kButtonBlue);
    auto& failed = ResultPanel(panels.transform(), "levelFailedUi", "MISSION FAILED", "Give it another go!",
                               {1.f, 0.4f, 0.35f, 1.f});
    auto& fb = *failed.transform().GetChild(0);
    ui.levelFailedUi = &failed;
    ui.levelFailedText = fb.Find("levelFailedUiText")->gameObject().GetComponent<engine::Text>();
    if (auto& focus = game::HudFocus::instance) {
        focus->AddModal(complete);
        focus->AddModal(failed);
    }
    ui.levelFailedRetry = &MakeButton(fb, "levelFailedRetryBtn", "RETRY", {0.32f, 0.2f}, {0.f, 0.f},
                                      {380.f, 120.f}, palette::kButton);
    ui.levelFailedHome = &MakeButton(fb, "levelFailedHomeBtn", "HOME", {0.68f, 0.2f}, {0.f, 0.f},
                                     {380.f, 120.f}, palette::kButtonBlue);
    return ui;
}

}  // namespace scenes::level
