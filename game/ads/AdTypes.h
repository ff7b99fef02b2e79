#pragma once
// The ad kinds every ad request names, and the reward callback of rewarded
// requests. Shared by the gateway, the mediation controller and analytics.
#include <functional>

namespace game {

enum class AdType {
    STATIC = 0,
    INTERSTITIAL = 1,
    REWARDED = 2,
    REWARDED_INTERSTITIAL = 3,
    NO_AD = 4,
    OPEN_AD = 5,
    OPEN_AD_MAX = 6,
    INTERSTITIAL_LIMITED = 7,
};

enum class BannerAdTypes {
    BANNER = 0,
    ADAPTIVE = 1,
    NATIVE = 2,       // the medium rectangle (MREC)
    IDLE_NATIVE = 3,  // also the MREC
};

// Granted once when the player earned a rewarded ad; may be empty.
using RewardAction = std::function<void()>;

}  // namespace game
