/*
 * Advances an image's fill frame by frame as a coroutine; a duration of zero or less finishes at
 * once without touching the bar.
 */
#include "game/state/FillBar.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace game {

engine::Routine FillBarOver(engine::Ref<engine::Image> bar, float duration) {
    float elapsed = 0.f;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        if (bar) bar->SetFillAmount(std::clamp(elapsed / duration, 0.f, 1.f));
        co_await engine::NextFrame();
    }
}

}  // namespace game
