#pragma once
// LoadingBar: fills its image over `loadingTime` each time it is enabled and
// then runs its completion action once.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"

namespace game {

class LoadingBar : public engine::Behaviour {
public:
    engine::Ref<engine::Image> fillImage;
    float loadingTime = 3.f;
    std::function<void()> OnLoadingComplete;

    void SetLoadingCompleteAction(std::function<void()> action) { OnLoadingComplete = std::move(action); }
    // Runs `action` after whatever is already waiting, so two steps queued
    // before the bar is full both run, in the order they were added.
    void AddLoadingCompleteAction(std::function<void()> action);
    void OnEnable() override;

private:
    engine::Routine Fill();
    engine::RoutineHandle fill_;
};

}  // namespace game
