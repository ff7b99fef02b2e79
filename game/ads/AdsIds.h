#pragma once
// AdsIds: the identifiers of the ad services. Every value is a setting under
// "ads.ids.<name>", so no identifier is compiled into game logic; a missing
// setting reads as empty, and an empty mediation id switches its ad type off.
#include <string>

namespace game {

class AdsIds {
public:
    AdsIds() = delete;

    static std::string SDKKey();
    static std::string InterstitialAdUnitId();
    static std::string RewardedAdUnitId();
    static std::string BannerAdUnitId();
    static std::string MRECBannerAdUnitId();
    static std::string AppOpenAdUnitId_MAX();
    static std::string AdmobAppOpenAdUnitId();
    static std::string AdmobBannerAdUnitId();
    static std::string AdmobAppId();
    static std::string TenjinKey();

    // The direct network's published test identifiers, used in test mode.
    static constexpr const char* AdmobTestAppId = "ca-app-pub-3940256099942544~3347511713";
    static constexpr const char* AdmobAppOpenTestAdUnitId = "ca-app-pub-3940256099942544/9257395921";
    static constexpr const char* AdmobBannerTestAdUnitId = "ca-app-pub-3940256099942544/6300978111";
};

}  // namespace game
