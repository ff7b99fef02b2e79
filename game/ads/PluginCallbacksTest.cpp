/*
 * Logs ad controller events and copies a fetched remote number into an int field. The listeners
 * are connected on enable and dropped on disable, and the remote one hands the whole fetched map
 * to OnRemoteValues, which picks entries by key.
 */
#include "game/ads/PluginCallbacksTest.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"

namespace game {

using engine::Log;

void PluginCallbacksTest::Awake() {
    instance.Claim(*this);
}

void PluginCallbacksTest::OnEnable() {
    noReward_ = AdController::noRewardedVideoMethod.AddListener([] {
        Log::Info(
            "=========================================================== No "
            "Rewards==================================================");
    });
    cancel_ = AdController::cancelRewardedAdMethod.AddListener(
        [] { Log::Info("========== Cancel Reward ================="); });
    // The review dialog event is never raised; its rating dialog resources do not exist in this build.
    review_ = AdController::reviewDialogMethod.AddListener([] {
        if (!AdConstants::shouldDisplayRateMenu()) return;
        Log::Info("Rate event called");
        if (AdController::instance) AdController::instance->HideNativeBannerAd();
    });
    // This listener captures a bare this, so remote_ has to be disconnected before the object goes
    // away.
    remote_ = AdController::onFirebaseRemoteConfigSuccess.AddListener(
        [this](const std::map<std::string, std::string>& values) { OnRemoteValues(values); });
}

void PluginCallbacksTest::OnDisable() {
    noReward_.Disconnect();
    cancel_.Disconnect();
    review_.Disconnect();
    remote_.Disconnect();
}

void PluginCallbacksTest::OnRemoteValues(const std::map<std::string, std::string>& values) {
    Log::Info("==============> Firebase Data Fetched => User Side <==============");
    for (const auto& [key, value] : values) {
        // A fetched key matches when it occurs inside dummyRemoteKey, not only when equal; if
        // several match, the last readable one in key order wins.
        if (dummyRemoteKey.find(key) == std::string::npos) continue;
        try {
            size_t used = 0;
            // Text with no leading number throws; the catch keeps the previous value and the loop
            // goes on.
            const double d = std::stod(value, &used);
            if (!std::isfinite(d)) throw std::invalid_argument("not a finite number");
            // Clamped before the cast, as converting an out-of-range double is undefined: "75.9"
            // gives 75, "3e9" gives 2147483647.
            dummyDefaultRemoteValue = int(std::clamp(std::trunc(d), -2147483648.0, 2147483647.0));
        } catch (const std::exception& e) {
            Log::Error(std::string("Error Occur: ") + e.what());
        }
    }
}

void PluginCallbacksTest::EarnedReward() {
    Log::Info("========== Earned Reward =================");
}

}  // namespace game
