#pragma once
// LoadingController: a loading panel's bar; loads `sceneNo` when full unless
// the menu asked it to skip. In the splash flow it also marks "FirstTime"
// after 10 s.
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"

namespace game {

class LoadingController : public engine::Behaviour {
public:
    static inline engine::Ref<LoadingController> instance;

    engine::Ref<engine::Image> loadingBar;
    float loadingDuration = 3.f;
    float delayBeforeLoading = 2.f;
    int sceneNo = 0;
    bool splash = false;
    bool skipLoadScene = false;

    void OnEnable() override;
    void LoadNextScene();

private:
    engine::Routine Fill();
    engine::Routine FirstLaunch();
};

}  // namespace game
