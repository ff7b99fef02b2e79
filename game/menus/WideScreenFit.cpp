/*
 * Switches a canvas between matching height and its own blend, which Awake saves before the first
 * Apply can overwrite it.
 */
#include "game/menus/WideScreenFit.h"

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace game {

void WideScreenFit::Awake() {
    if (auto* canvas = GetComponent<engine::Canvas>()) narrowMatch_ = canvas->matchWidthOrHeight;
    Apply();
}

void WideScreenFit::Apply() {
    auto* canvas = GetComponent<engine::Canvas>();
    if (!canvas) return;
    const glm::vec2 ref = canvas->referenceResolution;
    // Compares aspect ratios without dividing: 2400x1080 against 1920x1080 gives 2592000 >
    // 2073600, so the screen is wide.
    const bool wide = float(engine::Screen::width()) * ref.y > float(engine::Screen::height()) * ref.x;
    const float match = wide ? 1.f : narrowMatch_;
    if (canvas->matchWidthOrHeight != match) canvas->matchWidthOrHeight = match;
}

}  // namespace game
