/*
 * Shows a timed interstitial in three steps. TimerLoop waits out the interval, CountdownCheck
 * tests the conditions and activates adCounter, and TimerAdCountdown counts down and calls back
 * into ContinueGame and ShowAd. ShowAd hides the counter again, so the next activation can raise
 * OnEnable and start a new count.
 */
#include "game/ads/TimerAdController.h"

#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/ads/ZuRemoteConfig.h"
#include "game/services/ZuAnalysisManager.h"

namespace game {

void TimerAdController::Start() {
    // A later component still runs its own loop, but countdowns report to the one held here.
    if (!instance) instance = this;
    CheckTimerAd();
}

void TimerAdController::CheckTimerAd() {
    // The flag is never cleared, so repeated calls cannot start a second loop.
    if (isCheckingAd) return;
    isCheckingAd = true;
    StartRoutine(TimerLoop());
}

bool TimerAdController::StopAdOnPanels() const {
    for (auto& p : panels)
        if (p && p->activeInHierarchy()) return true;
    return false;
}

engine::Routine TimerAdController::TimerLoop() {
    for (;;) {
        // Holds back the start of an interval; a panel opened during the interval is handled in
        // CountdownCheck.
        if (StopAdOnPanels()) {
            co_await engine::Seconds(1.f);
            continue;
        }
        // The controller is asked first: a scene loaded without the service
        // object (a test level) then waits quietly instead of logging the
        // missing analytics manager every second.
        if (AdController::instance && ZuAnalysisManager::instance() && ZuRemoteConfig::Inter_timer_ad > 0) {
            co_await engine::Seconds(float(ZuRemoteConfig::Inter_timer_ad));
            // Returns once the counter is shown, not when the ad ends. With an interval of 60,
            // checks come about 61 seconds apart.
            co_await CountdownCheck();
            co_await engine::Seconds(1.f);
        } else {
            co_await engine::Seconds(1.f);
        }
    }
}

engine::Routine TimerAdController::CountdownCheck() {
    auto controller = AdController::Instance();
    // Tested after the wait, during which the controller or the settings may have changed.
    if (!AdConstants::shouldDisplayAds() || !controller || !controller->IsInterstitialAdAvailable() ||
        !controller->IsInterstitialReadyToLoad() || !ZuAnalysisManager::instance() ||
        ZuRemoteConfig::Inter_timer_ad <= 0) {
        engine::Log::Warning("[InGameTimerAd] Ad not available or conditions not met.");
        co_return;
    }
    while (StopAdOnPanels()) co_await engine::Seconds(1.f);
    if (adCounter) adCounter->SetActive(true);
    engine::Log::Info("[InGameTimerAd] Countdown complete. Showing interstitial ad.");
}

void TimerAdController::ShowAd() {
    if (adCounter) adCounter->SetActive(false);
    if (AdController::instance) AdController::instance->ShowAd(AdType::INTERSTITIAL, "InterAd", nullptr);
}

void TimerAdController::ContinueGame() {
    engine::Time::SetTimeScale(1.f);
}

void TimerAdCountdown::OnEnable() {
    StartRoutine(Count());
}

engine::Routine TimerAdCountdown::Count() {
    // With seconds at 3 the label shows 3, 2, 1; zero or less goes straight to the ad.
    for (int s = seconds; s > 0; --s) {
        if (label) label->text = "Ad in " + std::to_string(s);
        co_await engine::Realtime{1.f};
    }
    // ShowAd hides this object, which ends the routine: take the controller first.
    auto timer = TimerAdController::instance;
    if (!timer) co_return;
    timer->ContinueGame();
    timer->ShowAd();
}

}  // namespace game
