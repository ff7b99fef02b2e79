#include "game/services/ZuAnalysisManager.h"

#include "game/ads/AdController.h"

namespace game {

engine::Ref<ZuAnalysisManager> ZuAnalysisManager::instance() {
    if (!Instance)
        engine::Log::Error(
            "ZuAnalysisManager instance is null. Make sure the instance is initialized before accessing "
            "it.");
    return Instance;
}

void ZuAnalysisManager::CustomEvent(std::string eventName) {
    engine::Log::Info("Zu_Firebase_" + eventName);
    sentEvents.push_back(std::move(eventName));
}

void ZuAnalysisManager::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void ZuAnalysisManager::Start() {
    OnFirebaseInitialized.AddListener([this] {
        if (auto* ads = gameObject().GetComponent<AdController>()) ads->StartAdController();
    });
    OnFirebaseInitialized.Invoke();
}

void ZuAnalysisManager::AdAnalysis(AdType) {}
void ZuAnalysisManager::AdAnalysis(BannerAdTypes) {}
void ZuAnalysisManager::PaidAdAnalytics(const std::string&, const engine::sdk::MaxAdInfo&) {}

}  // namespace game
