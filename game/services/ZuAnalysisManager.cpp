#include "game/services/ZuAnalysisManager.h"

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

}  // namespace game
