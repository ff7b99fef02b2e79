#pragma once
// InternetMonitor: the one scene-surviving connectivity watcher. Every
// `checkIntervalSeconds` it sends a real HTTP HEAD request to `testUrl`
// (5 s time-out); a failed probe shows the blocking no-internet panel, a
// successful one hides it. Retry probes again at once; Close quits.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneInstance.h"
#include "engine/platform/HttpProbe.h"
#include "engine/ui/Button.h"

namespace game {

class InternetMonitor : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> noInternetPanel;
    engine::Ref<engine::Button> retryButton;
    engine::Ref<engine::Button> closeButton;
    float checkIntervalSeconds = 5.f;
    // The probe address, from the settings ("services.probeUrl") unless the scene sets one.
    std::string testUrl;

    bool isOnline() const { return isOnline_; }
    bool isChecking() const { return isChecking_; }

    void OnRetryClicked();
    void OnCloseClicked();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine PeriodicRoutine();
    engine::Routine Probe();
    engine::Routine RetryRoutine();
    void SetPanel(bool shown);

    inline static engine::SceneInstance<InternetMonitor> instance;
    bool isOnline_ = true;
    bool isChecking_ = false;
    engine::HttpHeadProbe probe_;
    engine::Connection retryConnection_;
    engine::Connection closeConnection_;
};

}  // namespace game
