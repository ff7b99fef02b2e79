/*
 * Tests how a fetch moves remote values into the static fields of ZuRemoteConfig, what happens to
 * a field whose key is missing or unusable, and how the device list sets the log filter. A test
 * installs a JSON source through Remote, or relies on the settings as the default source, then
 * calls FetchRemoteVariables and compares fields and captured log lines. kSwitchOrder holds the
 * expected order of the reads and kDefaults the compiled-in values, while Read turns a switch into
 * text so that one loop can cover them. The fields are static, so whatever they hold before a
 * fetch is part of the input.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "AdsTestSupport.h"
#include "engine/core/Settings.h"
#include "game/ads/ZuRemoteConfig.h"
#include "support/LogCapture.h"

namespace {

using adstest::AdsFixture;
using engine::LogFilter;
using game::JsonRemoteValues;
using game::ZuRemoteConfig;
using nlohmann::json;
using testing::ElementsAre;

// Every switch after "deviceIds", in the order a fetch reads them.
const std::vector<std::string> kSwitchOrder = {"ShowAppOpenAfterInterstitial",
                                               "Use_AppOpen_Ad",
                                               "Rate_us_popup",
                                               "adDelayTime_sdk",
                                               "use_admob_appOpen",
                                               "AdmobAppOpenAdUnitId",
                                               "use_admob_banner",
                                               "Inter_timer_ad",
                                               "ApOpn_first_time",
                                               "Intr_timer_ad",
                                               "Intr_obj_pnlbck",
                                               "Intr_obj_strt",
                                               "Intr_objctiv_rsumbtn",
                                               "immersive_Ads",
                                               "Intr_avatar_selection",
                                               "Intr_flag_selection",
                                               "Intr_mode_selection",
                                               "Intr_play_btn",
                                               "Intr_playerInfo_selection",
                                               "Intr_chapter_selection",
                                               "Intr_character_selection",
                                               "Intr_airline_selection",
                                               "Intr_plane_selection",
                                               "Intr_gadget_selection",
                                               "Intr_setting_saveBtn_selection",
                                               "Intr_exit_noBtn_selection",
                                               "Intr_weather_selection",
                                               "rewrd_avatar_selection",
                                               "rewrd_flag_selection"};

// Each switch as text, so one table can compare a whole fetch.
std::string Read(const std::string& key) {
    using C = ZuRemoteConfig;
    // The lambdas read the static fields when called, so the map can be built once and still show
    // what the latest fetch left. std::to_string turns a bool into "1" or "0", which is why
    // kDefaults writes the on/off switches that way.
    static const std::map<std::string, std::function<std::string()>> fields = {
        {"ShowAppOpenAfterInterstitial", [] { return std::to_string(C::ShowAppOpenAfterInterstitial); }},
        {"Use_AppOpen_Ad", [] { return std::to_string(C::Use_AppOpen_Ad); }},
        {"Rate_us_popup", [] { return std::to_string(C::Rate_us_popup); }},
        {"adDelayTime_sdk", [] { return std::to_string(C::adDelayTime_sdk); }},
        {"use_admob_appOpen", [] { return std::to_string(C::use_admob_appOpen); }},
        {"AdmobAppOpenAdUnitId", [] { return C::AdmobAppOpenAdUnitId; }},
        {"use_admob_banner", [] { return std::to_string(C::use_admob_banner); }},
        {"Inter_timer_ad", [] { return std::to_string(C::Inter_timer_ad); }},
        {"ApOpn_first_time", [] { return std::to_string(C::ApOpn_first_time); }},
        {"Intr_timer_ad", [] { return std::to_string(C::Intr_timer_ad); }},
        {"Intr_obj_pnlbck", [] { return std::to_string(C::Intr_obj_pnlbck); }},
        {"Intr_obj_strt", [] { return std::to_string(C::Intr_obj_strt); }},
        {"Intr_objctiv_rsumbtn", [] { return std::to_string(C::Intr_objctiv_rsumbtn); }},
        {"immersive_Ads", [] { return std::to_string(C::immersive_Ads); }},
        {"Intr_avatar_selection", [] { return std::to_string(C::Intr_avatar_selection); }},
        {"Intr_flag_selection", [] { return std::to_string(C::Intr_flag_selection); }},
        {"Intr_mode_selection", [] { return std::to_string(C::Intr_mode_selection); }},
        {"Intr_play_btn", [] { return std::to_string(C::Intr_play_btn); }},
        {"Intr_playerInfo_selection", [] { return std::to_string(C::Intr_playerInfo_selection); }},
        {"Intr_chapter_selection", [] { return std::to_string(C::Intr_chapter_selection); }},
        {"Intr_character_selection", [] { return std::to_string(C::Intr_character_selection); }},
        {"Intr_airline_selection", [] { return std::to_string(C::Intr_airline_selection); }},
        {"Intr_plane_selection", [] { return std::to_string(C::Intr_plane_selection); }},
        {"Intr_gadget_selection", [] { return std::to_string(C::Intr_gadget_selection); }},
        {"Intr_setting_saveBtn_selection", [] { return std::to_string(C::Intr_setting_saveBtn_selection); }},
        {"Intr_exit_noBtn_selection", [] { return std::to_string(C::Intr_exit_noBtn_selection); }},
        {"Intr_weather_selection", [] { return std::to_string(C::Intr_weather_selection); }},
        {"rewrd_avatar_selection", [] { return std::to_string(C::rewrd_avatar_selection); }},
        {"rewrd_flag_selection", [] { return std::to_string(C::rewrd_flag_selection); }},
    };
    // at throws std::out_of_range for an unlisted key, so a switch added to kSwitchOrder or
    // kDefaults but not to this map fails its test instead of reading as empty text.
    return fields.at(key)();
}

// The compiled-in table, as text.
const std::map<std::string, std::string> kDefaults = {{"ShowAppOpenAfterInterstitial", "1"},
                                                      {"Use_AppOpen_Ad", "1"},
                                                      {"Rate_us_popup", "60"},
                                                      {"adDelayTime_sdk", "10"},
                                                      {"use_admob_appOpen", "0"},
                                                      {"AdmobAppOpenAdUnitId", ""},
                                                      {"use_admob_banner", "0"},
                                                      {"Inter_timer_ad", "120"},
                                                      {"ApOpn_first_time", "1"},
                                                      {"Intr_timer_ad", "10"},
                                                      {"Intr_obj_pnlbck", "1"},
                                                      {"Intr_obj_strt", "1"},
                                                      {"Intr_objctiv_rsumbtn", "1"},
                                                      {"immersive_Ads", "1"},
                                                      {"Intr_avatar_selection", "1"},
                                                      {"Intr_flag_selection", "1"},
                                                      {"Intr_mode_selection", "1"},
                                                      {"Intr_play_btn", "1"},
                                                      {"Intr_playerInfo_selection", "1"},
                                                      {"Intr_chapter_selection", "1"},
                                                      {"Intr_character_selection", "1"},
                                                      {"Intr_airline_selection", "1"},
                                                      {"Intr_plane_selection", "1"},
                                                      {"Intr_gadget_selection", "1"},
                                                      {"Intr_setting_saveBtn_selection", "1"},
                                                      {"Intr_exit_noBtn_selection", "1"},
                                                      {"Intr_weather_selection", "1"},
                                                      {"rewrd_avatar_selection", "1"},
                                                      {"rewrd_flag_selection", "1"}};

// Records the order in which a fetch asks for keys.
class RecordingValues : public JsonRemoteValues {
public:
    using JsonRemoteValues::JsonRemoteValues;
    // Notes the key before passing the question on, so missing keys are recorded as well as found
    // ones. A key asked for twice would appear twice and break the comparison with the expected
    // order.
    bool HasKey(const std::string& key) const override {
        asked.push_back(key);
        return JsonRemoteValues::HasKey(key);
    }
    // Mutable because HasKey is const. It grows with each question and is not cleared between
    // fetches, so an exact comparison needs a newly installed source.
    mutable std::vector<std::string> asked;
};

class ZuRemoteConfigTest : public AdsFixture {
protected:
    // Installs the values as the fetched source and hands it back, to see what was asked.
    RecordingValues& Remote(json values) {
        // The reference is taken before the move, since source is null afterwards. Ownership goes
        // to ZuRemoteConfig, so the reference should not be used once another source has been
        // installed.
        auto source = std::make_unique<RecordingValues>(std::move(values));
        auto& ref = *source;
        ZuRemoteConfig::SetValueSource(std::move(source));
        return ref;
    }
    // Keeps the order of the lines and drops their levels, so a whole log can be compared with a
    // plain list of strings.
    std::vector<std::string> Texts(const testsupport::LogCapture& log) {
        std::vector<std::string> out;
        for (auto& l : log.lines) out.push_back(l.text);
        return out;
    }
};

// With an empty object no key is found, so the fetch walks through all of its keys and changes
// nothing. That pins the order of the reads, the messages and the compiled-in values together;
// reordering the fetch means reordering kSwitchOrder too.
TEST_F(ZuRemoteConfigTest, EmptyFetchKeepsEveryDefaultAndReportsEveryKeyInOrder) {
    ZuRemoteConfig::deviceIds = {deviceId};  // keeps the log open for the whole fetch
    auto& remote = Remote(json::object());
    // Created after the source is installed, so lines written during setup cannot disturb the
    // exact comparison below.
    testsupport::LogCapture log;
    ZuRemoteConfig::FetchRemoteVariables();

    // The device list is read first and settles the filter before the first switch is read, so
    // these two lines come ahead of the 29 switch lines.
    std::vector<std::string> expected = {"Remote Config key 'deviceIds' not found.",
                                         "Id Found Enabling All logs."};
    for (const auto& key : kSwitchOrder) expected.push_back("Remote Config key '" + key + "' not found.");
    EXPECT_EQ(Texts(log), expected);
    for (const auto& l : log.lines) EXPECT_EQ(l.level, engine::LogLevel::Info) << l.text;

    // The line about the filter has no key behind it: the source is asked for 30 keys while the
    // log holds 31 lines.
    std::vector<std::string> keys = {"deviceIds"};
    keys.insert(keys.end(), kSwitchOrder.begin(), kSwitchOrder.end());
    EXPECT_EQ(remote.asked, keys);
    for (const auto& [key, value] : kDefaults) EXPECT_EQ(Read(key), value) << key;
    // A missing list leaves the current ids in place as well, which is how the fetch could still
    // find this device.
    EXPECT_THAT(ZuRemoteConfig::deviceIds, ElementsAre(deviceId));
}

TEST_F(ZuRemoteConfigTest, EveryKeyFillsItsOwnField) {
    // Every value differs from its default, so a key wired to the wrong field shows.
    json values = json::object();
    std::map<std::string, std::string> expected;
    // Counts every key, not just the numeric ones, so the numbers have gaps but stay distinct:
    // Rate_us_popup is third and gets 1002, adDelayTime_sdk gets 1003 and Inter_timer_ad gets
    // 1007.
    int n = 0;
    for (const auto& key : kSwitchOrder) {
        const std::string def = kDefaults.at(key);
        if (key == "AdmobAppOpenAdUnitId") {
            values[key] = "remote-app-open-unit";
            expected[key] = "remote-app-open-unit";
        } else if (def == "0" || def == "1") {
            // A default of "0" or "1" marks an on/off switch, which is sent as the opposite JSON
            // bool: Use_AppOpen_Ad defaults to "1", is sent false and must read back as "0". A
            // numeric switch whose default is 0 or 1 would land here too and need a branch of its
            // own.
            values[key] = def == "0";
            expected[key] = def == "0" ? "1" : "0";
        } else {
            values[key] = 1000 + n;
            expected[key] = std::to_string(1000 + n);
        }
        ++n;
    }
    Remote(values);
    ZuRemoteConfig::FetchRemoteVariables();
    // Compared only after the whole fetch, so a later key that overwrote an earlier field would
    // show as well.
    for (const auto& key : kSwitchOrder) EXPECT_EQ(Read(key), expected[key]) << key;
}

// A fetch overwrites only the fields whose keys it can read, so earlier values survive a shorter
// answer. Resetting to the defaults at the start of a fetch would turn the 75 back into 60 and
// fail here.
TEST_F(ZuRemoteConfigTest, MissingKeysKeepTheCurrentValueNotTheCompiledOne) {
    ZuRemoteConfig::Rate_us_popup = 75;
    ZuRemoteConfig::use_admob_banner = true;
    ZuRemoteConfig::AdmobAppOpenAdUnitId = "earlier-fetch";
    // One key is present to show that the fetch did run; otherwise the unchanged fields could come
    // from a fetch that did nothing.
    Remote({{"Intr_play_btn", false}});
    ZuRemoteConfig::FetchRemoteVariables();
    EXPECT_EQ(ZuRemoteConfig::Rate_us_popup, 75);
    EXPECT_TRUE(ZuRemoteConfig::use_admob_banner);
    EXPECT_EQ(ZuRemoteConfig::AdmobAppOpenAdUnitId, "earlier-fetch");
    EXPECT_FALSE(ZuRemoteConfig::Intr_play_btn);
}

// The log shows the number as it was sent, the field holds the converted one. 75.9 is logged in
// full and stored as 75, and the text "-30.7" becomes -30, so the fraction is cut toward zero and
// not rounded down to -31.
TEST_F(ZuRemoteConfigTest, FoundValuesAreLoggedAsReadAndNumbersTruncate) {
    // Without this device in the list the fetch would close the log to informational lines before
    // reading the first switch, and the lines checked below would be lost.
    ZuRemoteConfig::deviceIds = {deviceId};
    // Mixes native JSON values with text, because a number or an on/off switch may also arrive as
    // a string.
    Remote({{"Rate_us_popup", 75.9},
            {"Inter_timer_ad", "-30.7"},
            {"use_admob_banner", "true"},
            {"Intr_play_btn", false},
            {"AdmobAppOpenAdUnitId", "unit/1"}});
    testsupport::LogCapture log;
    ZuRemoteConfig::FetchRemoteVariables();

    EXPECT_EQ(ZuRemoteConfig::Rate_us_popup, 75);
    EXPECT_EQ(ZuRemoteConfig::Inter_timer_ad, -30);
    EXPECT_TRUE(ZuRemoteConfig::use_admob_banner);
    EXPECT_FALSE(ZuRemoteConfig::Intr_play_btn);
    EXPECT_EQ(ZuRemoteConfig::AdmobAppOpenAdUnitId, "unit/1");
    // On/off values are logged with a capital letter in whichever form they arrive: the text
    // "true" appears as 'True' and the JSON false as 'False'.
    for (const char* line : {"Remote Config key 'Rate_us_popup' found its value'75.9'.",
                             "Remote Config key 'Inter_timer_ad' found its value'-30.7'.",
                             "Remote Config key 'use_admob_banner' found its value'True'.",
                             "Remote Config key 'Intr_play_btn' found its value'False'.",
                             "Remote Config key 'AdmobAppOpenAdUnitId' found its value'unit/1'."})
        EXPECT_TRUE(log.Has(engine::LogLevel::Info, line)) << line;
    // That makes 31 lines: 29 switches, found or not, one for the missing device list and one for
    // the filter. A further message anywhere in the fetch breaks this count.
    EXPECT_EQ(log.lines.size(), 2 + kSwitchOrder.size());  // one line per read, plus the log switch
}

// A key that is present but cannot be converted is treated like a missing one as far as the field
// goes, but it logs a different message. "sometimes" is no truth value, "soon" is no number, and
// an array does not fit an on/off switch.
TEST_F(ZuRemoteConfigTest, ValueOfAnotherTypeKeepsTheCurrentValue) {
    ZuRemoteConfig::deviceIds = {deviceId};
    Remote({{"use_admob_banner", "sometimes"},
            {"Rate_us_popup", "soon"},
            {"Intr_flag_selection", json::array()}});
    testsupport::LogCapture log;
    ZuRemoteConfig::FetchRemoteVariables();
    EXPECT_FALSE(ZuRemoteConfig::use_admob_banner);
    EXPECT_EQ(ZuRemoteConfig::Rate_us_popup, 60);
    EXPECT_TRUE(ZuRemoteConfig::Intr_flag_selection);
    // Three messages also show that a bad value does not end the fetch, since these keys stand
    // third, seventh and sixteenth in kSwitchOrder.
    EXPECT_EQ(log.Count("Unsupported type requested for Remote Config value."), 3u);
}

// A match between the list and this device's id opens the log fully; no match, or an empty list,
// narrows it to warnings and errors.
TEST_F(ZuRemoteConfigTest, DeviceListDecidesTheLogLevel) {
    struct Case {
        json deviceIds;
        bool verbose;
    };
    const std::vector<Case> cases = {
        {json::array({"other", deviceId}), true},
        {json(std::string("[\"other\",\"") + deviceId + "\"]"), true},  // the service sends JSON text
        {json::array({"DEVICE-UNDER-TEST"}), false},                    // ids compare case-sensitively
        {json::array(), false},
        {json::array({"other"}), false},
    };
    for (const Case& c : cases) {
        // Starts from the opposite of the expected filter, so a fetch that left the filter alone
        // would fail: a verbose case begins at WarningsAndErrors and has to end at All.
        engine::Log::SetFilter(c.verbose ? LogFilter::WarningsAndErrors : LogFilter::All);
        Remote({{"deviceIds", c.deviceIds}});
        testsupport::LogCapture log;
        ZuRemoteConfig::FetchRemoteVariables();

        EXPECT_EQ(engine::Log::filter(), c.verbose ? LogFilter::All : LogFilter::WarningsAndErrors)
            << c.deviceIds.dump();
        if (c.verbose) {
            EXPECT_TRUE(log.Has("Id Found Enabling All logs."));
            // This is the last key of a fetch, so its line shows that the log stayed open to the
            // end.
            EXPECT_TRUE(log.Has("Remote Config key 'rewrd_flag_selection' not found."));
        } else {
            // The farewell line still shows; everything informational after it does not.
            ASSERT_FALSE(log.lines.empty());
            // The assertion above leaves the test when nothing was captured, because back on an
            // empty vector is undefined. As this is the last line, none of the messages for the 29
            // missing switches got through.
            EXPECT_EQ(log.lines.back().text, "Id not Found Disable All logs.");
        }
        // Opens the log again, so the narrowed filter of a silent case does not carry over into
        // later tests.
        engine::Log::SetFilter(LogFilter::All);
    }
}

// A list sent as text is parsed as a JSON array, and its elements replace the field in their
// order. Text that does not parse leaves the earlier list standing.
TEST_F(ZuRemoteConfigTest, DeviceListParsesFromJsonText) {
    Remote({{"deviceIds", "[\"a\",\"b\"]"}});
    ZuRemoteConfig::FetchRemoteVariables();
    EXPECT_THAT(ZuRemoteConfig::deviceIds, ElementsAre("a", "b"));

    // A value the first fetch could not have left behind, so finding it afterwards means the
    // failed parse neither cleared nor replaced the list.
    ZuRemoteConfig::deviceIds = {"kept"};
    Remote({{"deviceIds", "not a list"}});
    ZuRemoteConfig::FetchRemoteVariables();
    EXPECT_THAT(ZuRemoteConfig::deviceIds, ElementsAre("kept"));
}

TEST_F(ZuRemoteConfigTest, LocalValuesComeFromTheSettings) {
    // The settings are shared with other tests, so the present entry is kept and written back at
    // the end.
    const auto saved = engine::Settings::GetJson("remoteConfig");
    // Both values differ from the compiled-in false and 10, so the checks cannot pass on defaults
    // alone.
    engine::Settings::SetJson("remoteConfig", {{"use_admob_banner", true}, {"adDelayTime_sdk", 25}});
    ZuRemoteConfig::FetchRemoteVariables();  // the default source: the settings
    EXPECT_TRUE(ZuRemoteConfig::use_admob_banner);
    EXPECT_EQ(ZuRemoteConfig::adDelayTime_sdk, 25);
    // If there was no entry before, saved is empty and an empty object is written, which holds no
    // keys for a later fetch to find.
    engine::Settings::SetJson("remoteConfig", saved.value_or(json::object()));
}

}  // namespace
