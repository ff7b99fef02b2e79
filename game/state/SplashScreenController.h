#pragma once
// SplashScreenController: fills the splash bar, then loads the next scene.
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"

namespace game {

class SplashScreenController : public engine::Behaviour {
public:
    engine::Ref<engine::Image> loadingBar;
    float loadingDuration = 3.f;
    float delayBeforeLoading = 2.f;
    int sceneToLoadIndex = 1;

    void Start() override;
    void LoadNextScene();

private:
    engine::Routine Run();
};

}  // namespace game
