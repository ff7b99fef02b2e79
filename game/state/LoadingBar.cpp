#include "game/state/LoadingBar.h"

#include "engine/core/Engine.h"
#include "game/state/FillBar.h"

namespace game {

void LoadingBar::OnEnable() {
    StopRoutine(fill_);
    if (fillImage) fillImage->SetFillAmount(0.f);
    fill_ = StartRoutine(Fill());
}

engine::Routine LoadingBar::Fill() {
    co_await FillBarOver(fillImage, loadingTime);
    if (fillImage) fillImage->SetFillAmount(1.f);
    fill_ = {};
    if (OnLoadingComplete) {
        auto action = std::exchange(OnLoadingComplete, nullptr);
        action();
    }
}

}  // namespace game
