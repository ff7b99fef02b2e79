/*
 * Shows or hides registered HUD boxes and world markers according to where the player stands. Each
 * LateUpdate of the claimed instance works out the focus afresh, announces an entry into the
 * sandbox, and then rewrites every live box and marker, so nothing has to be undone when a modal
 * closes.
 */
#include "game/state/HudFocus.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/FieldTable.h"
#include "engine/render/WaypointMarker.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

SKYMONKEY_FIELDS(HudFocus, .Field("inSandbox", [](const HudFocus& f) { return f.inSandbox(); }))

void HudFocus::Awake() {
    instance.Claim(*this);
}

void HudFocus::AddBox(Focus focus, engine::GameObject& box, engine::Text* text) {
    auto* group = box.GetComponent<engine::CanvasGroup>();
    if (!group) group = &box.AddComponent<engine::CanvasGroup>();
    boxes_.push_back({focus, &box, group, text});
}

void HudFocus::AddMarker(Focus focus, engine::WaypointMarker& marker) {
    markers_.emplace_back(focus, &marker);
}

HudFocus::Focus HudFocus::Decide() const {
    if (!player) return Focus::Mission;
    const glm::vec3 p = player->position();
    // The edges count as inside, and sandboxCentre.y is compared with world Z. With centre 10 and
    // half size 4, X from 6 to 14 is inside.
    const bool inside = std::abs(p.x - sandboxCentre.x) <= sandboxHalfSize.x &&
                        std::abs(p.z - sandboxCentre.y) <= sandboxHalfSize.y;
    return inside ? Focus::Sandbox : Focus::Mission;
}

bool HudFocus::ModalOpen() const {
    for (const auto& m : modals_)
        if (m && m->activeInHierarchy()) return true;
    return false;
}

void HudFocus::Apply() {
    const Focus was = focus_;
    focus_ = Decide();
    // focus_ is already updated here, so a listener that asks inSandbox() gets true. Staying
    // inside does not raise the event again.
    if (focus_ == Focus::Sandbox && was != Focus::Sandbox) onSandboxEntered.Invoke();
    const bool modal = ModalOpen();
    for (const Box& b : boxes_) {
        if (!b.group) continue;
        const bool says = !modal && b.focus == focus_ && (!b.text || !b.text->text.empty());
        b.group->alpha = says ? 1.f : 0.f;
        b.group->interactable = says;
        b.group->blocksRaycasts = says;
    }
    // Markers follow the focus alone; an open modal does not hide them.
    for (const auto& [where, marker] : markers_)
        if (marker) marker->shown = where == focus_;
}

// After every Update, so a text set this frame is judged this frame.
void HudFocus::LateUpdate() {
    if (!instance.Is(*this)) return;
    Apply();
}

}  // namespace game
