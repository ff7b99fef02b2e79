#pragma once
// AttributionSdk: a local simulation of the install-attribution SDK. The game
// needs an instance by key, the store type, connect, and subscriptions to ad
// revenue (the mediation SDK's events, and single direct-network ad objects by
// ad unit id). Connecting and each revenue report are written to the
// analytics event log (service "attribution"). Controls:
//   sdk.attribution.connect   ok | fail   (fail: the connect is refused with a warning)
#include <string>
#include <vector>

namespace engine::sdk {

enum class AppStoreType { Unspecified, GooglePlay, Amazon, Other };

class AttributionSdk {
public:
    // The one instance for this key; nullptr (with an error line) for an empty key.
    static AttributionSdk* GetInstance(const std::string& key);

    void SetAppStoreType(AppStoreType type);
    AppStoreType appStoreType() const { return store_; }
    void Connect();
    bool connected() const { return connected_; }

    void SubscribeMediationRevenue();
    bool subscribedToMediation() const { return mediation_; }
    // kind: "banner", "adaptive_banner", "app_open", "mrec", ... as the caller names it.
    void SubscribeAdUnit(const std::string& kind, const std::string& adUnitId);
    const std::vector<std::string>& adUnitSubscriptions() const { return units_; }

    // A revenue event reaching the SDK; recorded only while connected and subscribed.
    void ReportRevenue(const std::string& source, const std::string& adUnitId, double revenueUsd);

    static void ResetForTests();

private:
    std::string key_;
    AppStoreType store_ = AppStoreType::Unspecified;
    bool connected_ = false;
    bool mediation_ = false;
    std::vector<std::string> units_;  // "kind:adUnitId"
};

}  // namespace engine::sdk
