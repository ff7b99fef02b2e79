#include "game/state/LoadingController.h"

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "game/state/FillBar.h"

namespace game {

void LoadingController::OnEnable() {
    instance = this;
    if (loadingBar) loadingBar->SetFillAmount(0.f);
    StartRoutine(Fill());
    StartRoutine(FirstLaunch());
}

engine::Routine LoadingController::Fill() {
    if (delayBeforeLoading > 0.f) co_await engine::Seconds(delayBeforeLoading);
    co_await FillBarOver(loadingBar, loadingDuration);
    // Read only now, so the menu may set it in the frame it shows the panel.
    if (!skipLoadScene) LoadNextScene();
}

engine::Routine LoadingController::FirstLaunch() {
    co_await engine::Seconds(10.f);
    if (splash && engine::Prefs::GetInt("FirstTime", 0) != 1) engine::Prefs::SetInt("FirstTime", 1);
}

void LoadingController::LoadNextScene() {
    engine::SceneManager::LoadScene(sceneNo);
}

}  // namespace game
