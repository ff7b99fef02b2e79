#include "game/state/LoadingBar.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace game {

void LoadingBar::OnEnable() {
    StopRoutine(fill_);
    if (fillImage) fillImage->SetFillAmount(0.f);
    fill_ = StartRoutine(Fill());
}

engine::Routine LoadingBar::Fill() {
    float timer = 0.f;
    while (timer < loadingTime) {
        timer += engine::Time::deltaTime();
        if (fillImage) fillImage->SetFillAmount(std::clamp(timer / loadingTime, 0.f, 1.f));
        co_await engine::NextFrame();
    }
    if (fillImage) fillImage->SetFillAmount(1.f);
    fill_ = {};
    if (OnLoadingComplete) {
        auto action = std::exchange(OnLoadingComplete, nullptr);
        action();
    }
}

}  // namespace game
