/*
 * Plays a timed loading bar, then loads the scene at the configured build index. The bar follows
 * the clock, not real loading: with the defaults the load starts after about 2 + 3 + 0.1 seconds.
 */
#include "game/state/SplashScreenController.h"

#include "engine/core/Engine.h"
#include "game/state/FillBar.h"

namespace game {

void SplashScreenController::Start() {
    if (!loadingBar) {
        engine::Log::Error("SplashScreenController: the loadingBar reference is not assigned.");
        return;
    }
    StartRoutine(Run());
}

engine::Routine SplashScreenController::Run() {
    loadingBar->SetFillAmount(0.f);
    if (delayBeforeLoading > 0.f) co_await engine::Seconds(delayBeforeLoading);
    co_await FillBarOver(loadingBar, loadingDuration);
    // Checked again because the image may have gone while the routine waited.
    if (loadingBar) loadingBar->SetFillAmount(1.f);
    co_await engine::Seconds(0.1f);
    LoadNextScene();
}

void SplashScreenController::LoadNextScene() {
    // With three scenes in the build, index 3 is refused and logged.
    if (sceneToLoadIndex < engine::SceneManager::sceneCountInBuildSettings()) {
        engine::Log::Info("✅ Loading next scene...");
        engine::SceneManager::LoadScene(sceneToLoadIndex);
    } else {
        engine::Log::Error("❌ Scene index {} not found in Build Settings.", sceneToLoadIndex);
    }
}

}  // namespace game
