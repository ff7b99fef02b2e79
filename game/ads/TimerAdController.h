#pragma once
// TimerAdController: the gameplay scene's timed interstitial. Every
// "Inter_timer_ad" seconds of game time (never while one of `panels` is
// open) it shows the countdown object `adCounter`, whose own controls end by
// calling ShowAd() and ContinueGame(); the interstitial then passes through
// the controller's own capping. The loop starts once, with the scene, and
// ends with the object.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace game {

class TimerAdController : public engine::Behaviour {
public:
    inline static engine::Ref<TimerAdController> instance;

    engine::Ref<engine::GameObject> adCounter;
    engine::Ref<engine::Text> timerTextMesh;
    std::vector<engine::Ref<engine::GameObject>> panels;

    void CheckTimerAd();
    bool StopAdOnPanels() const;
    void ShowAd();
    void ContinueGame();

    void Start() override;

private:
    engine::Routine TimerLoop();
    engine::Routine CountdownCheck();
    bool isCheckingAd = false;
};

// The countdown on `adCounter`: counts down `seconds` in its label (real
// time, so a frozen game still ends it), then asks for the ad and resumes.
class TimerAdCountdown : public engine::Behaviour {
public:
    engine::Ref<engine::Text> label;
    int seconds = 3;
    void OnEnable() override;

private:
    engine::Routine Count();
};

}  // namespace game
