#pragma once
// ZuAnalysisManager: starts the analytics / crash-report / messaging /
// remote-configuration service, sends the game's named events and the ad
// events, and runs the remote-configuration fetch that fills the switch table.
//
// Start-up: Start() hooks the ad controller's start to OnFirebaseInitialized,
// starts the service and builds the device records. When the service's
// dependency check ends (successful or not) OnFirebaseInitialized is raised
// once, on the main thread. Nothing is sent before a successful start:
// events asked for earlier are dropped, not queued.
//
// Fetch: FetchFireBase (bound by the scene) fetches and activates; the values
// go to the matching remote records, the ad controller, the switch table
// (ZuRemoteConfig) and then OnRemoteConfigInitialized. A failed, throttled or
// pending fetch leaves every value as it was.
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneInstance.h"
#include "engine/sdk/AnalyticsService.h"
#include "engine/sdk/MaxSdk.h"
#include "game/ads/AdController.h"
#include "game/ads/ZuRemoteConfig.h"

namespace game {

class ZuAnalysisManager : public engine::Behaviour {
public:
    enum class AnalyticsType { UNITY = 0, FIREBASE = 1, FACEBOOK = 2, NONE = 3, FIREBASE_AND_GAMEANALYTICS = 4 };
    enum class DataType { NUMBER = 0, STRING = 1, BOOLEAN = 2, JSON = 3 };

    // One remote record: takes every remote key that its name contains.
    struct FirebaseRemoteData {
        std::string name;
        DataType type = DataType::STRING;
        std::int32_t DefaultValue_Number = 0;
        std::string DefaultValue_String;
        bool DefaultValue_Boolean = false;
        std::string DefaultValue_Json;
        engine::Event<FirebaseRemoteData&> onFetched;
    };

    // The single manager; absent until one is created.
    inline static engine::SceneInstance<ZuAnalysisManager> Instance;
    // `Instance`, with an error line when it is absent.
    static engine::Ref<ZuAnalysisManager> instance();

    engine::Ref<AdController> adController;
    AnalyticsType analyticsType = AnalyticsType::FIREBASE;
    std::vector<FirebaseRemoteData> remote_Data;
    FirebaseRemoteData remote_adsSettings;
    FirebaseRemoteData remote_LowEndDevices;
    engine::Event<> OnFirebaseInitialized;
    engine::Event<> OnRemoteConfigInitialized;
    // True only after a successful start; every send does nothing while false.
    bool sendAnalytics = false;

    // Every name CustomEvent was asked to send, sent or dropped (tests read it;
    // the service's event log holds what was really sent).
    std::vector<std::string> requestedEvents;

    // --- events ---
    virtual void CustomEvent(std::string eventName);
    virtual void AdAnalysis(AdType adType);
    virtual void AdAnalysis(BannerAdTypes adType);
    virtual void AdAnalysis(const std::string& adType);
    virtual void PaidAdAnalytics(const std::string& adString, const engine::sdk::MaxAdInfo& info);
    static void setAdValue(const std::string& str, const std::string& val);
    static std::string getAdValue(const std::string& str);
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const engine::sdk::RemoteMessage& message);
    void OnGameAnalyticsInitialized(bool initialized);
    void InitGameAnalytics() {}

    // --- remote configuration ---
    void SetupPluginRemoteData();
    void FetchFireBase();
    void FetchDataAsync();
    void FetchComplete(const engine::sdk::TaskResult& task);
    void OnRemoteDataFetched();
    void OnFetchAdsSettings(FirebaseRemoteData& data);
    void OnFetchLowEndDevicesSettings(FirebaseRemoteData& data);

    // The typed read of one remote value (bool, std::string, std::int32_t or a
    // list of strings); `type` is returned when the key is missing or the
    // value does not read as T. Logs exactly one line.
    template <typename T>
    static T FetchValue(const std::string& name, T type);

    // The first fetch has come back (whatever its outcome): the start-up is over.
    bool startUpEnded() const { return fetchAnswered_; }

    // A second manager destroys its own object and leaves `Instance` alone.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartService();
    void OnDependencyCheck(const engine::sdk::TaskResult& task, engine::sdk::DependencyStatus status);
    void OnActivated(const engine::sdk::TaskResult& task);
    void ReportFetchFailure();

    engine::Connection tokenConnection_;
    engine::Connection messageConnection_;
    bool fetchAnswered_ = false;
};

// The service's active values as the switch table reads them.
const RemoteValueSource& FetchedRemoteValues();
std::unique_ptr<RemoteValueSource> MakeFetchedRemoteValues();

template <typename T>
T ZuAnalysisManager::FetchValue(const std::string& name, T type) {
    const RemoteValueSource& v = FetchedRemoteValues();
    if constexpr (std::is_same_v<T, bool>)
        return v.FetchBool(name, type);
    else if constexpr (std::is_same_v<T, std::string>)
        return v.FetchString(name, type);
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return v.FetchInt(name, type);
    else if constexpr (std::is_same_v<T, std::vector<std::string>>)
        return v.FetchStringList(name, type);
    else {
        if (!v.HasKey(name)) {
            engine::Log::Info("Remote Config key '" + name + "' not found.");
            return type;
        }
        engine::Log::Info("Unsupported type requested for Remote Config value.");
        return type;
    }
}

}  // namespace game
