/*
 * Lays out a mission's countdown panel on a canvas of its own and hands back the panel, fill and
 * text for the mission's manager to drive. No time is counted here: the start text is shown
 * exactly as passed.
 */
#include "engine/core/Engine.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/common/UiKit.h"
#include "scenes/gameplay/MissionContent.h"

namespace scenes::level {

TimerPanel BuildTimerPanel(const std::string& name, const std::string& title, const std::string& startText,
                           glm::vec4 panelColor, glm::vec4 fillColor, const std::string& fillName) {
    using namespace scenes::ui;
    TimerPanel out;
    auto& canvas = MakeCanvas(name + "Hud", engine::CanvasOrder::HudPanels);
    auto& panel = Panel(canvas.transform(), name, {0.5f, 0.685f}, {135.f, 0.f}, {760.f, 110.f}, panelColor);
    out.bar = &panel.gameObject();
    Label(panel.transform(), name + "Title", title, 28, {0.f, 1.f}, {210.f, -26.f}, {380.f, 38.f},
          engine::TextAnchor::MiddleLeft, {1.f, 0.85f, 0.3f, 1.f}, true);
    out.fill = &Bar(panel.transform(), fillName, {0.f, 0.5f}, {290.f, -14.f}, {540.f, 40.f}, fillColor);
    out.fill->SetFillAmount(1.f);
    out.text = &Label(panel.transform(), "timerText", startText, 48, {1.f, 0.5f}, {-95.f, 0.f},
                      {170.f, 100.f}, engine::TextAnchor::MiddleCenter, palette::kText, true);
    // Only the panel is hidden, not its canvas, so activating `bar` is enough to bring up the
    // title, fill and time together.
    out.bar->SetActive(false);
    return out;
}

}  // namespace scenes::level
