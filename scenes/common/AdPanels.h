#pragma once
// The ad objects a scene carries besides the gateway: the gameplay scene's
// timed interstitial with its countdown, and the ad test panel of builds
// made for testing (setting "ads.testPanel").
#include <vector>

#include "engine/core/Engine.h"

namespace scenes {

// `blockingPanels`: panels during which no timed ad may start.
void BuildTimedInterstitial(const std::vector<engine::Ref<engine::GameObject>>& blockingPanels);
// Does nothing unless the setting "ads.testPanel" is true.
void BuildAdTestPanel();

}  // namespace scenes
