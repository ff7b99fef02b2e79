#pragma once
// The ad objects a scene carries besides the gateway: the direct-network
// manager of the scenes that show banners, the gameplay scene's timed
// interstitial with its countdown, and the ad test panel of builds made for
// testing (setting "ads.testPanel").
#include <vector>

#include "engine/core/Engine.h"

namespace scenes {

// The scene's own direct-network manager (not kept across scene changes),
// started at once; it serves the banner while "use_admob_banner" is on.
void BuildDirectNetworkManager();
// Makes the level's billboard "immersiveAds" an in-world native ad: it
// fetches when the player walks up to it and re-arms after they leave.
void BuildInWorldNativeAd();
// `blockingPanels`: panels during which no timed ad may start.
void BuildTimedInterstitial(const std::vector<engine::Ref<engine::GameObject>>& blockingPanels);
// Does nothing unless the setting "ads.testPanel" is true.
void BuildAdTestPanel();

}  // namespace scenes
