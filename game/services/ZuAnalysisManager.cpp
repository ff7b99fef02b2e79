/*
 * Wraps the analytics and remote-configuration SDK calls so that their failures end in a log line
 * instead of reaching the game. Control moves through callbacks: Start launches the dependency
 * check, whose answer opens the sendAnalytics gate that the event methods test; separately, a
 * fetch leads to FetchComplete, then OnActivated, then OnRemoteDataFetched. The last of these
 * writes the values into the records in remote_Data, which SetupPluginRemoteData must have filled
 * beforehand. SDK callbacks hold a reference to the manager and test it before use, because an
 * answer may arrive after the object is gone.
 */
#include "game/services/ZuAnalysisManager.h"

#include <cmath>
#include <limits>

#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/RemoteConfigService.h"
#include "game/ads/AdConstants.h"
#include "game/services/DeviceSettingsManager.h"
#include "game/services/JsonHelper.h"

namespace game {

namespace sdk = engine::sdk;

namespace {

// The active values of the remote-configuration service, read live.
class ServiceValues : public JsonRemoteValues {
public:
    // A missing key gives nullopt, which keeps it distinct from a key whose list is present but
    // empty. The stored text is parsed as a JSON array of strings.
    std::optional<std::vector<std::string>> GetStringList(const std::string& key) const override {
        auto v = sdk::RemoteConfigService::GetValue(key);
        if (!v) return std::nullopt;
        return JsonHelper::FromJson<std::string>(v->StringValue());
    }

protected:
    // Builds a new object on each call, so a later activation shows up without any refresh. Values
    // go in as JSON strings whatever they look like: a remote 5 is stored as "5", not as a number.
    nlohmann::json Values() const override {
        nlohmann::json out = nlohmann::json::object();
        for (auto& [k, v] : sdk::RemoteConfigService::AllValues()) out[k] = v.StringValue();
        return out;
    }
};

}  // namespace

// One shared instance is enough because ServiceValues holds no state of its own. It is built on
// the first call and lives until the program ends, so callers may keep the reference.
const RemoteValueSource& FetchedRemoteValues() {
    static const ServiceValues values;
    return values;
}

// Gives the caller an object it owns, as the switch table's SetValueSource takes over a
// unique_ptr. It reads the same live service values as the shared instance above.
std::unique_ptr<RemoteValueSource> MakeFetchedRemoteValues() {
    return std::make_unique<ServiceValues>();
}

// The error line does not stop the call: an empty reference is still returned, so the caller has
// to test it. Code that expects the manager to be absent at times should read Instance directly
// and avoid the log line.
engine::Ref<ZuAnalysisManager> ZuAnalysisManager::instance() {
    if (!Instance)
        engine::Log::Error(
            "ZuAnalysisManager instance is null. Make sure the instance is initialized before accessing "
            "it.");
    return Instance;
}

// The claim has to happen here because Start asks Instance whether this object is the one that
// holds it.
void ZuAnalysisManager::Awake() {
    Instance.Claim(*this);
}

void ZuAnalysisManager::Start() {
    if (!Instance.Is(*this)) return;  // a duplicate on its way out starts nothing
    // The controller shares this object; a scene that did not name it still gets it started.
    if (!adController) adController = gameObject().GetComponent<AdController>();
    // Added before the service starts, so the controller starts in the same
    // raise as the scene's own listeners (the fetch among them).
    OnFirebaseInitialized.AddListener([this] {
        if (adController) adController->StartAdController();
    });
    StartService();
    SetupPluginRemoteData();
}

// Both listeners capture a raw this, so they must be cut before the object goes away; otherwise
// the next token or message would call into a destroyed manager.
void ZuAnalysisManager::OnDestroy() {
    tokenConnection_.Disconnect();
    messageConnection_.Disconnect();
}

// ---------------------------------------------------------------- start-up

void ZuAnalysisManager::StartService() {
    try {
        using sdk::ConsentStatus;
        using sdk::ConsentType;
        // Consent is set before the dependency check is launched, so it is already in place when
        // the first event can be sent.
        sdk::AnalyticsService::SetConsent({{ConsentType::AdUserData, ConsentStatus::Granted},
                                           {ConsentType::AnalyticsStorage, ConsentStatus::Granted},
                                           {ConsentType::AdPersonalization, ConsentStatus::Granted},
                                           {ConsentType::AdStorage, ConsentStatus::Granted}});
        engine::Log::Info("Checking Dependencies");
        engine::Ref<ZuAnalysisManager> self(this);
        sdk::AnalyticsService::CheckAndFixDependenciesAsync(
            [self](const sdk::TaskResult& task, sdk::DependencyStatus status) {
                if (self) self->OnDependencyCheck(task, status);
            });
    } catch (const std::exception& e) {
        engine::Log::Exception(e.what());
        // When the check cannot even be launched, its callback cannot be relied on to raise the
        // event. Raising it here still lets the ad controller start.
        OnFirebaseInitialized.Invoke();
    }
}

// Second half of StartService, run when the dependency check answers. A check that did not
// complete is turned into an exception so that it shares the logging path of SDK errors;
// sendAnalytics then stays false.
void ZuAnalysisManager::OnDependencyCheck(const sdk::TaskResult& task, sdk::DependencyStatus status) {
    try {
        if (!task.completed()) throw std::runtime_error(task.error.empty() ? "Dependency check failed" : task.error);
        // Depends only on the check having completed, so crash collection is switched on even when
        // the status turns out not to be Available.
        sdk::AnalyticsService::SetCrashlyticsCollectionEnabled(true);
        if (status != sdk::DependencyStatus::Available) {
            engine::Log::Warning("=================> Firebase Initialization Failed =================>");
        } else if (sdk::AnalyticsService::DefaultInstance()) {
            // Opens the gate for all the event methods. It needs both an Available status and a
            // default instance; with either one lacking, events keep being dropped.
            sendAnalytics = true;
            tokenConnection_ = sdk::AnalyticsService::TokenReceived().AddListener(
                [this](const std::string& token) { OnTokenReceived(token); });
            messageConnection_ = sdk::AnalyticsService::MessageReceived().AddListener(
                [this](const sdk::RemoteMessage& m) { OnMessageReceived(m); });
            engine::Log::Info("=================> Firebase Initialized Successfully =================>");
        }
    } catch (const std::exception& e) {
        engine::Log::Exception(e.what());
        engine::Log::Warning("=================> Firebase Initialization Failed =================>");
    }
    // Raised whatever happened: the ads do not depend on analytics working.
    OnFirebaseInitialized.Invoke();
}

// ---------------------------------------------------------------- events

void ZuAnalysisManager::CustomEvent(std::string eventName) {
    // Recorded ahead of the gate, so the list also shows names that were dropped. It grows by one
    // entry per call and is not trimmed here.
    requestedEvents.push_back(eventName);
    if (!sendAnalytics) return;
    engine::Log::Info("Zu_Firebase_" + eventName);
    try {
        sdk::AnalyticsService::LogEvent(eventName);
    } catch (const std::exception& e) {
        engine::Log::Exception(e.what());
    }
}

// Translates the ad type to its event name and hands it to the string overload, which decides
// whether anything is sent. A value outside the listed cases leaves name null and sends nothing.
void ZuAnalysisManager::AdAnalysis(AdType adType) {
    if (!sendAnalytics) return;
    const char* name = nullptr;
    switch (adType) {
        case AdType::STATIC: name = "ad_static"; break;
        case AdType::INTERSTITIAL: name = "ad_interstitial"; break;
        case AdType::REWARDED: name = "ad_rewarded"; break;
        case AdType::REWARDED_INTERSTITIAL: name = "ad_rewarded_interstitial"; break;
        case AdType::NO_AD: name = "ad_no_reward"; break;
        case AdType::OPEN_AD: name = "ad_app_open"; break;
        case AdType::OPEN_AD_MAX: name = "ad_app_open_max"; break;
        case AdType::INTERSTITIAL_LIMITED: name = "ad_limited_interstitial"; break;
    }
    if (name) AdAnalysis(std::string(name));
}

void ZuAnalysisManager::AdAnalysis(BannerAdTypes adType) {
    if (!sendAnalytics) return;
    const char* name = nullptr;
    switch (adType) {
        case BannerAdTypes::BANNER: name = "ad_banner"; break;
        case BannerAdTypes::ADAPTIVE: name = "ad_adaptive_banner"; break;
        case BannerAdTypes::NATIVE: name = "ad_native"; break;
        // An idle native ad has no event name, so name stays null and the call ends without
        // sending.
        case BannerAdTypes::IDLE_NATIVE: break;
    }
    if (name) AdAnalysis(std::string(name));
}

// Common end of both enum overloads. Only UNITY sends from here and only NONE logs; with the other
// types, the default FIREBASE included, the call does nothing.
void ZuAnalysisManager::AdAnalysis(const std::string& adType) {
    if (!sendAnalytics) return;
    if (analyticsType == AnalyticsType::NONE) {
        engine::Log::Info("No analytics sent");
    } else if (analyticsType == AnalyticsType::UNITY) {
        // The app version is the parameter's key and the ad name its value, so version 1.2 showing
        // a banner sends {"1.2": "ad_banner"}.
        sdk::EngineAnalytics::CustomEvent("Ads_Analysis", {{engine::Application::version(), adType}});
    }
}

// Reports the revenue of one ad impression, only when analyticsType is FIREBASE. The first
// argument is ignored: everything variable in the event comes from info, while platform and
// currency are fixed texts.
void ZuAnalysisManager::PaidAdAnalytics(const std::string&, const sdk::MaxAdInfo& info) {
    if (!sendAnalytics) return;
    if (analyticsType == AnalyticsType::NONE) {
        engine::Log::Info("No analytics sent");
        return;
    }
    if (analyticsType != AnalyticsType::FIREBASE) return;
    try {
        sdk::AnalyticsService::LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                                          {"ad_source", info.networkName},
                                                          {"ad_unit_name", info.adUnitIdentifier},
                                                          {"ad_format", info.adFormat},
                                                          {"value", info.revenue},
                                                          {"currency", std::string("USD")}});
    } catch (const std::exception& e) {
        engine::Log::Exception(e.what());
        // Leaves early so that the summary line below is written only for an impression the SDK
        // accepted without throwing.
        return;
    }
    engine::Log::Info("ad_impression: {} {} {} {} USD", info.networkName, info.adUnitIdentifier, info.adFormat,
                      info.revenue);
}

// Stored as text under a prefixed key: str "Day1" is kept as "tROASDay1". getAdValue builds the
// same key, so the prefix must change in both places or saved values are no longer found.
void ZuAnalysisManager::setAdValue(const std::string& str, const std::string& val) {
    engine::Prefs::SetString("tROAS" + str, val);
}

std::string ZuAnalysisManager::getAdValue(const std::string& str) {
    // A value that was never saved reads as the text "0", so callers that convert it to a number
    // need no special case.
    return engine::Prefs::GetString("tROAS" + str, "0");
}

void ZuAnalysisManager::OnTokenReceived(const std::string&) {
    // The token is a credential of this install: it never goes into a log.
    engine::Log::Info("Received Registration Token: ");
}

// The notification part and the data part are independent: a message may carry either, both or
// neither, so each is tested separately.
void ZuAnalysisManager::OnMessageReceived(const sdk::RemoteMessage& message) {
    engine::Log::Info("Received a new message");
    if (message.hasNotification) {
        engine::Log::Info("Title: " + message.title);
        engine::Log::Info("Body: " + message.body);
    }
    if (!message.data.empty()) {
        engine::Log::Info("Message data:");
        for (auto& [k, v] : message.data) engine::Log::Info(k + ": " + v);
    }
}

// The result flag is ignored, so the ad controller is started whether or not the initialization
// succeeded. This is a second route to StartAdController beside the OnFirebaseInitialized
// listener.
void ZuAnalysisManager::OnGameAnalyticsInitialized(bool) {
    engine::Log::Info("GameAnalytics Initialized");
    if (adController) adController->StartAdController();
}

// ---------------------------------------------------------------- remote configuration

void ZuAnalysisManager::SetupPluginRemoteData() {
    // Defaults come from the DeviceSettingsManager on the same object. Without it, or without its
    // ads settings, no record is registered and fetched values reach only the ad controller and
    // the switch table. Call this once: another call would append the same records to remote_Data
    // again.
    auto* settings = gameObject().GetComponent<DeviceSettingsManager>();
    if (!settings || !settings->_adsSettings) return;

    remote_adsSettings = FirebaseRemoteData{};
    remote_adsSettings.name = "Device_Settings";
    remote_adsSettings.type = DataType::JSON;
    remote_adsSettings.DefaultValue_Json = ToJsonText(settings->_adsSettings->deviceSettings);
    remote_adsSettings.onFetched.AddListener([this](FirebaseRemoteData& d) { OnFetchAdsSettings(d); });
    // Empty text is treated as failed formatting. The record is then left out of remote_Data, so a
    // remote value of that name will not reach its listener.
    if (remote_adsSettings.DefaultValue_Json.empty()) {
        engine::Log::Error("Json Devices Formatting Failed");
    } else {
        // The vector receives a copy, so the record has to be complete, listener included, before
        // this push. Fetched values are later written to that copy and not to the
        // remote_adsSettings member.
        remote_Data.push_back(remote_adsSettings);
        engine::Log::Info("Defaul Device Json Settings {0}", remote_adsSettings.DefaultValue_Json);
    }

    remote_LowEndDevices = FirebaseRemoteData{};
    remote_LowEndDevices.name = "LowEndDevices";
    remote_LowEndDevices.type = DataType::JSON;
    remote_LowEndDevices.DefaultValue_Json = ToJsonText(settings->_adsSettings->lowEndDevices);
    remote_LowEndDevices.onFetched.AddListener([this](FirebaseRemoteData& d) { OnFetchLowEndDevicesSettings(d); });
    if (remote_LowEndDevices.DefaultValue_Json.empty()) {
        engine::Log::Error("Json Low End Formatting Failed");
    } else {
        remote_Data.push_back(remote_LowEndDevices);
        engine::Log::Info("Defaul Low End Json Settings {0}", remote_LowEndDevices.DefaultValue_Json);
    }
}

// Catches only what is thrown while the request is being issued. Errors that arrive with the
// answer are handled in FetchComplete.
void ZuAnalysisManager::FetchFireBase() {
    try {
        FetchDataAsync();
    } catch (const std::exception& e) {
        engine::Log::Exception(e.what());
    }
}

void ZuAnalysisManager::FetchDataAsync() {
    engine::Ref<ZuAnalysisManager> self(this);
    sdk::RemoteConfigService::FetchAsync(0.0, [self](const sdk::TaskResult& task) {
        if (self) self->FetchComplete(task);
    });
}

// Shared by a failed fetch and a failed activation. It still raises OnRemoteConfigInitialized, so
// listeners waiting for the configuration go on with the values they already have.
void ZuAnalysisManager::ReportFetchFailure() {
    engine::Log::Warning(AdConstants::Colorize("Firebase Local Json Activated", "Red", true));
    OnRemoteConfigInitialized.Invoke();
}

void ZuAnalysisManager::FetchComplete(const sdk::TaskResult& task) {
    // Set before anything can throw, so startUpEnded() turns true for a canceled, failed or
    // pending fetch as well.
    fetchAnswered_ = true;
    try {
        if (task.canceled)
            engine::Log::Warning("Fetch canceled.");
        else if (task.faulted)
            engine::Log::Warning("Fetch encountered an error.");
        else
            engine::Log::Info("Fetch completed successfully!");

        const sdk::ConfigInfo info = sdk::RemoteConfigService::Info();
        // The task flags above choose only the log line; the path taken depends on the status the
        // service itself reports. Only Success goes on to activation, because fetched values do
        // not count until they are active.
        switch (info.lastFetchStatus) {
            case sdk::LastFetchStatus::Success: {
                engine::Ref<ZuAnalysisManager> self(this);
                sdk::RemoteConfigService::ActivateAsync([self](const sdk::TaskResult& t, bool) {
                    if (self) self->OnActivated(t);
                });
                break;
            }
            case sdk::LastFetchStatus::Failure:
                ReportFetchFailure();
                if (info.lastFetchFailureReason == sdk::FetchFailureReason::Throttled)
                    engine::Log::Warning("Fetch throttled until " + sdk::FormatUtc(info.throttledEndTime));
                else if (info.lastFetchFailureReason == sdk::FetchFailureReason::Error)
                    engine::Log::Warning("Fetch failed for unknown reason");
                break;
            case sdk::LastFetchStatus::Pending: engine::Log::Info("Latest Fetch call still pending."); break;
        }
    } catch (const std::exception& e) {
        engine::Log::Exception(e.what());
    }
}

void ZuAnalysisManager::OnActivated(const sdk::TaskResult& task) {
    try {
        // Values that never became active must not be reported as loaded.
        if (!task.completed()) {
            engine::Log::Error("Remote config activation failed: " + task.error);
            ReportFetchFailure();
            return;
        }
        engine::Log::Info("Remote data loaded and ready (last fetch time {0}).",
                          sdk::FormatUtc(sdk::RemoteConfigService::Info().fetchTime));
        // The order matters: records and ad controller are filled first, then the switch table
        // gets its source and loads from it, and the event comes last so that its listeners find
        // everything updated. OnRemoteDataFetched catches its own exceptions, so a bad record does
        // not keep the switch table from loading.
        OnRemoteDataFetched();
        ZuRemoteConfig::SetValueSource(MakeFetchedRemoteValues());
        ZuRemoteConfig::FetchRemoteVariables();
        OnRemoteConfigInitialized.Invoke();
    } catch (const std::exception& e) {
        engine::Log::Exception(e.what());
    }
}

void ZuAnalysisManager::OnRemoteDataFetched() {
    try {
        const auto values = sdk::RemoteConfigService::AllValues();
        std::map<std::string, std::string> texts;
        for (auto& [key, value] : values) {
            texts[key] = value.StringValue();
            // An empty key is found in any name and would overwrite every record, so it is kept
            // for the controller's map but matched against none.
            if (key.empty()) continue;
            for (size_t i = 0; i < remote_Data.size(); ++i) {
                FirebaseRemoteData& record = remote_Data[i];
                // The record's name must contain the key, not the reverse. The key "Device" would
                // match both "Device_Settings" and "LowEndDevices", while "Device_Settings_2"
                // matches neither.
                if (record.name.find(key) == std::string::npos) continue;
                switch (record.type) {
                    case DataType::NUMBER: {
                        auto n = value.DoubleValue();
                        if (!n) {
                            engine::Log::Warning("Remote Config key '" + key + "' is not a number ('" +
                                                 value.StringValue() + "'); '" + record.name + "' keeps its value.");
                            // Moves on to the next record, which also skips onFetched: listeners
                            // hear only about values that were really taken.
                            continue;
                        }
                        constexpr double lo = std::numeric_limits<std::int32_t>::min();
                        constexpr double hi = std::numeric_limits<std::int32_t>::max();
                        // Clamped before the cast, since converting a double outside the int32
                        // range is undefined. The fraction is cut toward zero: 3.9 becomes 3, -3.9
                        // becomes -3, and 5000000000 becomes 2147483647.
                        record.DefaultValue_Number = std::int32_t(std::trunc(std::clamp(*n, lo, hi)));
                        break;
                    }
                    case DataType::STRING: record.DefaultValue_String = value.StringValue(); break;
                    case DataType::JSON: record.DefaultValue_Json = value.StringValue(); break;
                    case DataType::BOOLEAN: {
                        auto b = value.BooleanValue();
                        if (!b) {
                            engine::Log::Warning("Remote Config key '" + key + "' is not a boolean ('" +
                                                 value.StringValue() + "'); '" + record.name + "' keeps its value.");
                            continue;
                        }
                        record.DefaultValue_Boolean = *b;
                        break;
                    }
                }
                // The listener gets a reference into remote_Data, so it must not add or remove
                // records while it runs; a reallocation would leave that reference dangling.
                record.onFetched.Invoke(record);
            }
        }
        // The controller receives the texts of all active values, including keys that matched no
        // record.
        if (AdController::instance) AdController::instance->OnFirebaseCompleteFetching(texts);
        engine::Log::Info(AdConstants::Colorize("Custom Firebase Fetched", "Green", true));
    } catch (const std::exception& e) {
        engine::Log::Exception(e.what());
        engine::Log::Warning(
            AdConstants::Colorize(std::string("Firebase Local Json Activated Reason:") + e.what(), "Red", true));
    }
}

// Runs from onFetched with the freshly updated record. It passes the JSON text on unparsed, and
// only if the settings component is still on the object.
void ZuAnalysisManager::OnFetchAdsSettings(FirebaseRemoteData& data) {
    engine::Log::Info(AdConstants::Colorize(
        "Android Ads Settings Fetched Sucessfully Data: " + data.DefaultValue_Json, "Green", true));
    if (auto* settings = gameObject().GetComponent<DeviceSettingsManager>())
        settings->deviceSettingsJson = data.DefaultValue_Json;
}

// Only logs: the fetched text stays in the record that was passed in.
void ZuAnalysisManager::OnFetchLowEndDevicesSettings(FirebaseRemoteData& data) {
    engine::Log::Info(AdConstants::Colorize(
        "Low End Devices Ads Settings Fetched Sucessfully Data: " + data.DefaultValue_Json, "Green", true));
}

}  // namespace game
