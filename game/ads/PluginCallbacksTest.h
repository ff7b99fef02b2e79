#pragma once
// PluginCallbacksTest: a listener for tests of the ad controller's events
// (no rewarded ad, reward cancelled, review dialog, remote values fetched).
// One instance: a second one destroys its own object.
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneInstance.h"

namespace game {

class PluginCallbacksTest : public engine::Behaviour {
public:
    inline static engine::SceneInstance<PluginCallbacksTest> instance;
    std::string dummyRemoteKey;
    int dummyDefaultRemoteValue = 0;

    void EarnedReward();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnRemoteValues(const std::map<std::string, std::string>& values);
    engine::Connection noReward_, cancel_, review_, remote_;
};

}  // namespace game
