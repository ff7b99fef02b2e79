/*
 * Drives the analytics manager through simulated start-ups and checks what it logs, stores and
 * hands to the event back ends. A test usually puts its remote values and simulated faults into
 * the settings, builds the services with MakeServices, then runs the clock so that initialization,
 * the fetch and the activation follow one another. Results are read from three places: the
 * fixture's journal for callbacks, the captured log lines for messages, and the event log for what
 * really reached the service. Settings have to be in place before the clock runs, because the
 * start-up reads them on its way.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/prefs/DataDir.h"
#include "game/ads/AdConstants.h"
#include "game/services/DeviceSettingsManager.h"
#include "ServicesFixture.h"

using namespace servicestest;
using engine::Settings;
using game::ZuAnalysisManager;

namespace {

class StartUpTest : public ServicesFixture {};

// Fills the four fields the impression event is built from; the rest of the info keeps its
// defaults.
engine::sdk::MaxAdInfo Paid(std::string network, std::string unit, std::string format, double revenue) {
    engine::sdk::MaxAdInfo info;
    info.networkName = std::move(network);
    info.adUnitIdentifier = std::move(unit);
    info.adFormat = std::move(format);
    info.revenue = revenue;
    return info;
}

const char* kInitOk = "=================> Firebase Initialized Successfully =================>";
const char* kInitFailed = "=================> Firebase Initialization Failed =================>";

// The whole successful chain in one run. The event sent before the clock runs comes too early for
// the service, which is how the test tells "requested" from "sent".
TEST_F(StartUpTest, ChainRunsInOrderAndFillsTheSwitchTable) {
    Remote("Rate_us_popup", "75.9");
    Remote("use_admob_banner", "true");
    auto& analytics = MakeServices();
    analytics.CustomEvent("too_early");
    RunFor(1.f);

    // The count of 3 is the two values set above plus the "deviceIds" list that the fixture's
    // Reset puts on the server.
    EXPECT_EQ(journal, (std::vector<std::string>{"OnFirebaseInitialized", "OnFirebaseCompleteFetching(3)",
                                                 "OnRemoteConfigInitialized"}));
    EXPECT_TRUE(ControllerStarted());
    // LinesAmong matches by prefix and keeps log order, so other lines may come in between, but a
    // swapped, missing or repeated one fails the comparison.
    EXPECT_EQ(LinesAmong({"Checking Dependencies", kInitOk, "Fetch completed successfully!", "Remote data loaded",
                          "<color=Green><b>Custom Firebase Fetched", "Remote Config key 'Rate_us_popup' found"}),
              (std::vector<std::string>{"Checking Dependencies", kInitOk, "Fetch completed successfully!",
                                        "Remote data loaded", "<color=Green><b>Custom Firebase Fetched",
                                        "Remote Config key 'Rate_us_popup' found"}));
    EXPECT_TRUE(analytics.sendAnalytics);
    // The text "75.9" becomes 75: the fraction is cut off, not rounded to 76.
    EXPECT_EQ(game::ZuRemoteConfig::Rate_us_popup, 75);
    EXPECT_TRUE(game::ZuRemoteConfig::use_admob_banner);
    EXPECT_TRUE(logs.Has("Remote Config key 'Rate_us_popup' found its value'75.9'."));
    EXPECT_TRUE(logs.Has("Remote Config key 'Intr_play_btn' not found."));

    // The service's own record of the start, in order; the early event never reached it.
    EXPECT_EQ(Records(), (std::vector<std::string>{"analytics/consent", "analytics/dependencies",
                                                   "analytics/crash_reports", "analytics/app_ready",
                                                   "analytics/event/session_start", "remote_config/fetch",
                                                   "remote_config/activate"}));
    // The name is noted even though nothing was sent, so this list shows what the game asked for,
    // not what was delivered.
    EXPECT_EQ(analytics.requestedEvents, std::vector<std::string>{"too_early"});
    EXPECT_FALSE(logs.Has("Zu_Firebase_too_early"));

    analytics.CustomEvent("Pause_Btn_Clk");
    EXPECT_TRUE(logs.Has("Zu_Firebase_Pause_Btn_Clk"));
    EXPECT_EQ(Events("Pause_Btn_Clk").size(), 1u);
}

// Both ways the dependency check can fail must still raise the initialized event, since the
// controller waits for it and the game would otherwise run without ads.
TEST_F(StartUpTest, FailedServiceStillStartsTheControllerAndStaysSilent) {
    for (const char* mode : {"missing", "throw"}) {
        SCOPED_TRACE(mode);
        Reset();
        journal.clear();
        logs.Clear();
        // The controller's start is read from a saved flag, so the flag left by the first mode has
        // to go or the second would pass without a start.
        engine::Prefs::DeleteAll();
        // Has to follow Reset, which clears the settings.
        Settings::Set("sdk.firebase.dependencies", mode);
        auto& analytics = MakeServices();
        RunFor(1.f);
        EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, kInitFailed));
        EXPECT_FALSE(logs.Has(kInitOk));
        // Stops the test here if the journal is empty, because the next line reads its first
        // entry.
        ASSERT_GE(journal.size(), 1u);
        // The exact text also proves the order: had the controller started before the scene's
        // listener, the entry would end in "(late)".
        EXPECT_EQ(journal[0], "OnFirebaseInitialized");
        EXPECT_TRUE(ControllerStarted());
        EXPECT_FALSE(analytics.sendAnalytics);
        // Drops the start-up lines, so the empty log below speaks for these three calls alone.
        logs.Clear();
        analytics.CustomEvent("x");
        analytics.AdAnalysis(game::AdType::INTERSTITIAL);
        analytics.PaidAdAnalytics("", Paid("AppLovin", "unit", "INTER", 0.01));
        EXPECT_TRUE(logs.lines.empty());
        EXPECT_TRUE(Events("x").empty());
        EXPECT_TRUE(Events("ad_impression").empty());
        engine::Destroy(analytics.gameObject());
        // Gives the destruction a frame to take effect before the next mode builds its own
        // services.
        Frames(1);
    }
}

// Four ways a fetch can go wrong, each with the lines it must log and whether the config still
// counts as initialized. A pending fetch is the odd one: it reports completion, yet raises no
// initialized event.
TEST_F(StartUpTest, FetchFailuresKeepEverySwitchAndSayWhy) {
    struct Case {
        const char* what;
        const char* key;
        const char* value;
        // Prefixes, not whole lines: the throttled message goes on with a time that the test can't
        // know.
        std::vector<std::string> lines;  // in order
        bool configInitialized;
    };
    const Case cases[] = {
        {"throttled", "sdk.firebase.fetch", "throttled",
         {"Fetch encountered an error.", "<color=Red><b>Firebase Local Json Activated</b></color>", "Fetch throttled until "},
         true},
        {"error", "sdk.firebase.fetch", "error",
         {"Fetch encountered an error.", "<color=Red><b>Firebase Local Json Activated</b></color>",
          "Fetch failed for unknown reason"},
         true},
        {"pending", "sdk.firebase.fetch", "pending", {"Fetch completed successfully!", "Latest Fetch call still pending."}, false},
        {"activation fails", "sdk.firebase.activate", "fail",
         {"Fetch completed successfully!", "Remote config activation failed: ",
          "<color=Red><b>Firebase Local Json Activated</b></color>"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        journal.clear();
        logs.Clear();
        // Differs from the default of 60, so a value that slipped through a failed fetch would
        // show.
        Remote("Rate_us_popup", 90);
        Settings::Set(c.key, c.value);
        auto& analytics = MakeServices();
        RunFor(1.f);
        std::vector<std::string> wanted = c.lines;
        EXPECT_EQ(LinesAmong(wanted), wanted);
        EXPECT_EQ(game::ZuRemoteConfig::Rate_us_popup, 60) << "the compiled-in default stays";
        EXPECT_FALSE(logs.Contains("Remote data loaded"));
        // Counts the entries instead of looking for one, so an event raised twice fails as well.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "OnRemoteConfigInitialized"), c.configInitialized ? 1 : 0);
        EXPECT_TRUE(ControllerStarted());
        engine::Destroy(analytics.gameObject());
        Frames(1);
    }
}

// With two fetches allowed per hour, the start-up uses the first and the explicit call the second,
// so the third is refused. The test covers only about three seconds, far inside the hour.
TEST_F(StartUpTest, TheServerThrottlesARunOfFetchesOnItsOwn) {
    Settings::Set("sdk.firebase.fetchesPerHour", "2");
    auto& analytics = MakeServices();
    RunFor(1.f);
    analytics.FetchFireBase();
    RunFor(1.f);
    EXPECT_FALSE(logs.Contains("Fetch throttled until"));
    analytics.FetchFireBase();
    RunFor(1.f);
    EXPECT_TRUE(logs.Contains("Fetch throttled until"));
}

TEST_F(StartUpTest, RemoteConfigFileFeedsTheFetchAndABrokenOneFailsIt) {
    const auto file = dir / "remote.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // fetch reads it.
    std::ofstream(file) << R"({"Inter_timer_ad": 45, "deviceIds": ["a","b"]})";
    Settings::Set("sdk.firebase.remoteConfigFile", file.string());
    MakeServices();
    RunFor(1.f);
    EXPECT_EQ(game::ZuRemoteConfig::Inter_timer_ad, 45);
    // The file's list takes the place of the "qa-device" entry that the fixture put into the
    // settings.
    EXPECT_EQ(game::ZuRemoteConfig::deviceIds, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ZuAnalysisManager::FetchValue<std::vector<std::string>>("deviceIds", {}),
              (std::vector<std::string>{"a", "b"}));

    // Opening the file again truncates it, so the broken text replaces the good one.
    std::ofstream(file) << "{ not json";
    logs.Clear();
    ZuAnalysisManager::Instance->FetchFireBase();
    RunFor(1.f);
    EXPECT_TRUE(logs.Has(engine::LogLevel::Error, "Remote config file '" + file.string() + "' is not a JSON object"));
    EXPECT_TRUE(logs.Has("Fetch failed for unknown reason"));
    EXPECT_EQ(game::ZuRemoteConfig::Inter_timer_ad, 45) << "the last good values stay";
}

// Reads single keys by type after a normal fetch. A missing key, text that doesn't convert and an
// unsupported type all return the caller's default.
TEST_F(StartUpTest, TypedReads) {
    for (auto [k, v] : {std::pair{"Rate_us_popup", "75.9"}, {"flag", "yes"}, {"name", "abc"}, {"bad", "7 apples"}})
        Remote(k, v);
    MakeServices(false);
    RunFor(1.f);
    // Start-up lines would spoil the count of seven at the end, one for each FetchValue call
    // below.
    logs.Clear();
    EXPECT_EQ(ZuAnalysisManager::FetchValue<std::int32_t>("Rate_us_popup", 60), 75);
    EXPECT_TRUE(logs.Has("Remote Config key 'Rate_us_popup' found its value'75.9'."));
    EXPECT_EQ(ZuAnalysisManager::FetchValue<std::int32_t>("x", 3), 3);
    EXPECT_TRUE(logs.Has("Remote Config key 'x' not found."));
    // "yes" counts as true, and the log shows the converted value, not the text from the server.
    EXPECT_TRUE(ZuAnalysisManager::FetchValue<bool>("flag", false));
    EXPECT_TRUE(logs.Has("Remote Config key 'flag' found its value'True'."));
    EXPECT_EQ(ZuAnalysisManager::FetchValue<std::string>("name", ""), "abc");
    // A number followed by other text is refused as a whole; it isn't read as 7.
    EXPECT_EQ(ZuAnalysisManager::FetchValue<std::int32_t>("bad", 9), 9);
    EXPECT_EQ(ZuAnalysisManager::FetchValue<std::vector<std::string>>("name", {"keep"}), std::vector<std::string>{"keep"})
        << "text that is no JSON array keeps the default";
    // The text would convert to 75.9, but double isn't a supported type, so the default comes
    // back.
    EXPECT_EQ(ZuAnalysisManager::FetchValue<double>("Rate_us_popup", 1.5), 1.5);
    EXPECT_TRUE(logs.Has("Unsupported type requested for Remote Config value."));
    EXPECT_EQ(logs.lines.size(), 7u) << "every read logs exactly one line";
}

// A record takes a remote key when the record's own name contains that key, so one record can be
// filled, and raise its event, several times in one fetch.
TEST_F(StartUpTest, RecordsTakeEveryKeyTheirNameContainsAndBadValuesKeepTheirs) {
    for (auto [k, v] : {std::pair{"Device", "{\"x\":1}"}, {"Devices", "[]"}, {"lives", "oops"}, {"speed", "12.7"}})
        Remote(k, v);
    auto& analytics = MakeServices();
    using R = ZuAnalysisManager::FirebaseRemoteData;
    // The reference points into the vector and may dangle after the next add, so use it only
    // within the same statement.
    auto add = [&](const char* name, ZuAnalysisManager::DataType type) -> R& {
        R r;
        r.name = name;
        r.type = type;
        analytics.remote_Data.push_back(std::move(r));
        return analytics.remote_Data.back();
    };
    add("Devices", ZuAnalysisManager::DataType::JSON);
    add("lives", ZuAnalysisManager::DataType::NUMBER).DefaultValue_Number = 3;
    add("speed", ZuAnalysisManager::DataType::NUMBER);
    std::vector<std::string> fetched;
    // Listeners are attached once the vector has stopped growing and before the clock runs, so
    // none misses the fetch.
    for (auto& r : analytics.remote_Data) r.onFetched.AddListener([&](R& d) { fetched.push_back(d.name); });
    RunFor(1.f);
    EXPECT_EQ(fetched, (std::vector<std::string>{"Devices", "Devices", "speed"}))
        << "\"Devices\" takes both \"Device\" and \"Devices\"; the bad number raises nothing";
    // "Device" is handled before "Devices", so the later key's value is the one that stays.
    EXPECT_EQ(analytics.remote_Data[0].DefaultValue_Json, "[]");
    EXPECT_EQ(analytics.remote_Data[1].DefaultValue_Number, 3);
    // 12.7 is cut to 12, while "oops" above leaves the default of 3 alone.
    EXPECT_EQ(analytics.remote_Data[2].DefaultValue_Number, 12);
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "Remote Config key 'lives' is not a number ('oops'); 'lives' keeps its value."));
    EXPECT_TRUE(logs.Contains("Custom Firebase Fetched"));
}

// Built by hand instead of with MakeServices, because the device manager has to sit on the same
// object as the analytics manager and be there first.
TEST_F(StartUpTest, DeviceRecordsCarryTheRemoteRulesToTheNextApply) {
    auto& go = engine::GameObject::Create("Services");
    auto& templ = engine::GameObject::Create("template").AddComponent<game::AdsSettings>();
    templ.lowEndDevices.Devices = {"SM-J200"};
    auto& device = go.AddComponent<game::DeviceSettingsManager>();
    device._adsSettingsPrefab = &templ;
    device._adsSettings = &templ;
    const std::string remote = R"({"platform":"Android","allDevicesSettings":{"interstitialAd":false}})";
    Remote("Device_Settings", remote);
    auto& analytics = go.AddComponent<ZuAnalysisManager>();
    analytics.OnFirebaseInitialized.AddListener([&] { analytics.FetchFireBase(); });
    // One frame is enough for the device manager to add its two records, well ahead of the fetch
    // that fills them.
    Frames(1);
    ASSERT_EQ(analytics.remote_Data.size(), 2u);
    EXPECT_TRUE(logs.Has("Defaul Low End Json Settings {\"Devices\":[\"SM-J200\"]}"));
    RunFor(1.f);
    EXPECT_TRUE(logs.Has("<color=Green><b>Android Ads Settings Fetched Sucessfully Data: " + remote + "</b></color>"));
    // The fetch only stores the JSON text. The ad switches change when ApplyDeviceSettings reads
    // it, so a running session keeps its rules.
    EXPECT_EQ(device.deviceSettingsJson, remote);
    EXPECT_TRUE(game::AdConstants::showInterstitialAd) << "not applied until the next start-up";
    device.ApplyDeviceSettings();
    EXPECT_FALSE(game::AdConstants::showInterstitialAd);
}

// One manager is switched through its back-end types while running, which shows that the type is
// looked at on each call.
TEST_F(StartUpTest, AdEventsGoToTheirBackEnd) {
    auto& analytics = MakeServices(false);
    RunFor(0.5f);
    ASSERT_TRUE(analytics.sendAnalytics);

    analytics.AdAnalysis(game::AdType::INTERSTITIAL);
    analytics.PaidAdAnalytics("ignored", Paid("AppLovin Exchange", "d8dbc74254770f58", "INTER", 0.0125));
    EXPECT_TRUE(Events("Ads_Analysis").empty()) << "FIREBASE sends no ad-type events";
    auto imp = Events("ad_impression");
    ASSERT_EQ(imp.size(), 1u);
    const auto& p = imp[0]["params"];
    // Compares the whole object, so an extra parameter fails too. The first argument, "ignored",
    // appears nowhere in it.
    EXPECT_EQ(p, nlohmann::json({{"ad_platform", "AppLovin"},
                                 {"ad_source", "AppLovin Exchange"},
                                 {"ad_unit_name", "d8dbc74254770f58"},
                                 {"ad_format", "INTER"},
                                 {"value", 0.0125},
                                 {"currency", "USD"}}));
    EXPECT_TRUE(logs.Contains("ad_impression"));

    analytics.analyticsType = ZuAnalysisManager::AnalyticsType::UNITY;
    analytics.PaidAdAnalytics("", Paid("n", "u", "BANNER", 0.5));
    analytics.AdAnalysis(game::BannerAdTypes::BANNER);
    analytics.AdAnalysis(game::BannerAdTypes::IDLE_NATIVE);
    // Still the one impression from before: with UNITY the paid event isn't sent.
    EXPECT_EQ(Events("ad_impression").size(), 1u);
    auto ads = Events("Ads_Analysis");
    // Two banner calls but one event, as IDLE_NATIVE sends nothing.
    ASSERT_EQ(ads.size(), 1u);
    // The parameter's key is the application version and its value names the ad type.
    EXPECT_EQ(ads[0]["params"], nlohmann::json({{engine::Application::version(), "ad_banner"}}));

    analytics.analyticsType = ZuAnalysisManager::AnalyticsType::NONE;
    logs.Clear();
    analytics.AdAnalysis(game::AdType::REWARDED);
    EXPECT_TRUE(logs.Has("No analytics sent"));
    EXPECT_EQ(ZuAnalysisManager::getAdValue("k"), "0");
}

TEST_F(StartUpTest, MessagingLogsNeverTheTokenAndEveryMessageEntry) {
    // Set before the services exist, so the token is there when messaging starts.
    Settings::Set("sdk.firebase.token", "secret-token-1234");
    MakeServices(false);
    RunFor(0.5f);
    EXPECT_TRUE(logs.Has("Received Registration Token: "));
    // Searches the whole log, so the token may not turn up in another line either.
    EXPECT_FALSE(logs.Contains("secret-token-1234"));
    // The message arrives while the game is running and is picked up within two frames.
    Settings::Set("sdk.firebase.message", R"({"title":"Hi","body":"Fly","data":{"k":"v"}})");
    Frames(2);
    EXPECT_EQ(LinesAmong({"Received a new message", "Title: Hi", "Body: Fly", "Message data:", "k: v"}),
              (std::vector<std::string>{"Received a new message", "Title: Hi", "Body: Fly", "Message data:", "k: v"}));
}

// Two separate refusals: a name the service doesn't accept, and a back end that fails on a good
// name.
TEST_F(StartUpTest, BrokenBackEndIsCaughtAndRejectedNamesAreNotSent) {
    auto& analytics = MakeServices(false);
    RunFor(0.5f);
    // The space and the brackets make the name invalid; Firebase event names take letters, digits
    // and underscores.
    analytics.CustomEvent("Bag (1)");
    EXPECT_TRUE(Events("Bag (1)").empty());
    Settings::Set("sdk.firebase.logError", "true");
    analytics.CustomEvent("Day_Ended");
    // The failure ends as a log line at exception level; it doesn't reach the caller, or the test
    // would stop above.
    EXPECT_TRUE(logs.Has(engine::LogLevel::Exception, "Analytics back end refused the event 'Day_Ended'"));
}

}  // namespace
