/*
 * Probes the network in a loop and blocks the game with a panel while no answer comes. The loop
 * and the retry button both go through Probe, which shares one probe object and records the
 * outcome in isOnline_.
 */
#include "game/services/InternetMonitor.h"

#include "engine/core/Settings.h"
#include "engine/platform/Application.h"
#include "engine/platform/HttpProbe.h"

namespace game {

void InternetMonitor::Awake() {
    if (instance.Claim(*this)) engine::DontDestroyOnLoad(gameObject());
}

void InternetMonitor::Start() {
    // Only the instance that holds the claim wires buttons and starts probing; a duplicate stays
    // idle.
    if (!instance.Is(*this)) return;
    if (testUrl.empty()) testUrl = engine::Settings::GetString("services.probeUrl", "https://www.example.com/");
    SetPanel(false);
    if (retryButton) retryConnection_ = retryButton->onClick.AddListener([this] { OnRetryClicked(); });
    if (closeButton) closeConnection_ = closeButton->onClick.AddListener([this] { OnCloseClicked(); });
    StartRoutine(PeriodicRoutine());
}

void InternetMonitor::OnDestroy() {
    retryConnection_.Disconnect();
    closeConnection_.Disconnect();
}

engine::Routine InternetMonitor::PeriodicRoutine() {
    for (;;) {
        co_await Probe();
        // The wait starts after the answer, so a probe that takes its full 5 seconds plus the
        // default interval puts about 10 seconds between two starts.
        co_await engine::Realtime(checkIntervalSeconds);
    }
}

engine::Routine InternetMonitor::Probe() {
    // Only one probe runs at a time. A caller arriving meanwhile returns at once, with isOnline_
    // still holding the previous result.
    if (isChecking_) co_return;
    isChecking_ = true;
    // One probe object for the watcher's life: a repeat allocates nothing.
    probe_.Start(testUrl, 5.0);
    // A named awaiter: g++ 12 destroys a temporary one with captures twice.
    const engine::Until answered{[this] { return probe_.answered(); }};
    co_await answered;
    isChecking_ = false;
    const bool ok = probe_.succeeded();
    if (!ok && isOnline_) {
        isOnline_ = false;
        SetPanel(true);
        engine::Log::Warning("Internet lost – showing panel.");
    } else if (ok && !isOnline_) {
        isOnline_ = true;
        SetPanel(false);
        engine::Log::Info("Internet restored – hiding panel.");
    } else if (!ok) {
        // Still offline: the panel is shown again because a retry may have hidden it.
        SetPanel(true);
    }
}

void InternetMonitor::OnRetryClicked() {
    StartRoutine(RetryRoutine());
}

engine::Routine InternetMonitor::RetryRoutine() {
    SetPanel(false);
    co_await Probe();
    // Covers the case where Probe returned early and left the panel hidden.
    if (!isOnline_) SetPanel(true);
}

void InternetMonitor::OnCloseClicked() {
    engine::Log::Info("Closing application...");
    engine::Application::Quit();
}

void InternetMonitor::SetPanel(bool shown) {
    if (noInternetPanel && noInternetPanel->activeSelf() != shown) noInternetPanel->SetActive(shown);
}

}  // namespace game
