/*
 * Keeps a single attribution object that remembers the store type and ad subscriptions, and writes
 * connects and revenue to the analytics event log. GetInstance creates the object, and Connect
 * must succeed before ReportRevenue records anything.
 */
#include "engine/sdk/AttributionSdk.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/sdk/AnalyticsEventLog.h"

namespace engine::sdk {
namespace {

std::unique_ptr<AttributionSdk>& Slot() {
    static std::unique_ptr<AttributionSdk> sdk;
    return sdk;
}

const char* StoreName(AppStoreType t) {
    switch (t) {
        case AppStoreType::Unspecified: return "unspecified";
        case AppStoreType::GooglePlay: return "googleplay";
        case AppStoreType::Amazon: return "amazon";
        case AppStoreType::Other: return "other";
    }
    return "?";
}

}  // namespace

AttributionSdk* AttributionSdk::GetInstance(const std::string& key) {
    if (key.empty()) {
        Log::Error("Attribution SDK: no key given; attribution stays off.");
        return nullptr;
    }
    auto& s = Slot();
    // Only the first call with a non-empty key creates the object; later calls return the same
    // one.
    if (!s) {
        s = std::make_unique<AttributionSdk>();
        s->key_ = key;
    }
    return s.get();
}

void AttributionSdk::SetAppStoreType(AppStoreType type) {
    store_ = type;
}

// The store type is written into the connect record, so SetAppStoreType has to come first to
// appear there. A refused connect returns before touching the flag, leaving an earlier connection
// in place.
void AttributionSdk::Connect() {
    if (Settings::GetString("sdk.attribution.connect", "ok") == "fail") {
        Log::Warning("Attribution SDK: connect refused (no network answer); installs are not attributed.");
        return;
    }
    connected_ = true;
    AnalyticsEventLog::Append({{"service", "attribution"}, {"kind", "connect"}, {"store", StoreName(store_)}});
}

void AttributionSdk::SubscribeMediationRevenue() {
    mediation_ = true;
}

void AttributionSdk::SubscribeAdUnit(const std::string& kind, const std::string& adUnitId) {
    const std::string entry = kind + ":" + adUnitId;
    // Subscribing the same pair again changes nothing: "banner" with "u1" is stored once, as
    // "banner:u1".
    if (std::find(units_.begin(), units_.end(), entry) == units_.end()) units_.push_back(entry);
}

void AttributionSdk::ReportRevenue(const std::string& source, const std::string& adUnitId, double revenueUsd) {
    if (!connected_) return;
    AnalyticsEventLog::Append({{"service", "attribution"},
                               {"kind", "revenue"},
                               {"source", source},
                               {"adUnit", adUnitId},
                               {"value", revenueUsd},
                               {"currency", "USD"}});
}

// Destroys the object, so pointers obtained from GetInstance must not be used afterwards.
void AttributionSdk::ResetForTests() {
    Slot().reset();
}

}  // namespace engine::sdk
