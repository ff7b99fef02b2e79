/*
 * Returns the one analytics object, found in the scene or created on demand, with Awake settling
 * which instance stays.
 */
#include "game/services/AnalyticsManager.h"

namespace game {

AnalyticsManager& AnalyticsManager::Instance() {
    if (instance_) return *instance_;
    if (auto* found = engine::FindObjectOfType<AnalyticsManager>()) {
        instance_ = found;
        return *found;
    }
    auto& go = engine::GameObject::Create("AnalyticsManager");
    auto& created = go.AddComponent<AnalyticsManager>();
    engine::DontDestroyOnLoad(go);
    return created;
}

void AnalyticsManager::Awake() {
    // The first instance stays; a later duplicate removes its own object.
    if (instance_ && instance_.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
}

}  // namespace game
