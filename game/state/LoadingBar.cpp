#include "game/state/LoadingBar.h"

#include "engine/core/Engine.h"
#include "game/state/FillBar.h"

namespace game {

void LoadingBar::OnEnable() {
    StopRoutine(fill_);
    if (fillImage) fillImage->SetFillAmount(0.f);
    fill_ = StartRoutine(Fill());
}

void LoadingBar::AddLoadingCompleteAction(std::function<void()> action) {
    if (!action) return;
    if (!OnLoadingComplete) {
        OnLoadingComplete = std::move(action);
        return;
    }
    OnLoadingComplete = [first = std::move(OnLoadingComplete), then = std::move(action)] {
        first();
        then();
    };
}

engine::Routine LoadingBar::Fill() {
    co_await FillBarOver(fillImage, loadingTime);
    if (fillImage) fillImage->SetFillAmount(1.f);
    fill_ = {};
    if (OnLoadingComplete) {
        // Run a copy, so an action that sets a new one does not destroy itself
        // mid-call; whatever it sets is cleared with it, as the bar runs once.
        auto action = OnLoadingComplete;
        action();
        OnLoadingComplete = nullptr;
    }
}

}  // namespace game
