#pragma once
// AdsManager: the one door through which gameplay and menus ask for ads.
// Full-screen and MREC requests go to the mediation controller;
// banners go to it or, under the remote switch "use_admob_banner", to the
// direct-network manager. A missing collaborator makes a request a no-op,
// except a rewarded request, which then grants its reward at once.
//
// The component only anchors the facade in the scene and survives scene
// changes; every operation is static and works without it.
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Rect.h"
#include "game/ads/AdTypes.h"

namespace game {

class AdsManager : public engine::Behaviour {
public:
    // The first manager created; later ones leave it in place.
    inline static engine::Ref<AdsManager> instance;

    static void ShowBanner();
    // Asks both networks, so a banner shown on either path goes.
    static void HideBanner();
    static void ShowMaxBanner();
    static void HideMaxBanner();

    static bool IsInterstitialAvailable();
    // With showAdBreak, a request only goes ahead when an interstitial is
    // already available, so it neither shows nor starts a load otherwise.
    static void ShowInterstitilAd(const std::string& placement, bool showAdBreak);
    // The same request one frame later; start it on the calling behaviour.
    static engine::Routine ShowInterstitialAd(std::string placement);

    static bool IsRewardedAvailable();
    // Without a controller the reward runs before this returns; otherwise the
    // controller runs it at most once, when the ad closes after a granted reward.
    static void ShowRewardedAd(const std::string& placement, RewardAction rewardAction);

    static void ShowMrec(const std::string& placement);
    static void HideMrec();
    // The MREC's place on screen in pixels while one shows.
    static std::optional<engine::Rect> MrecOnScreen();

    // Sends the name with its spaces removed.
    static void SendFirebaseEevents(std::string eventName);

    // Every manager's object is kept across scene changes.
    void Awake() override;
};

}  // namespace game
