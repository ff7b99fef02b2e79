/*
 * Tests the analytics event log on disk, the analytics service that writes to it, and the
 * conversions of remote config values. The fixture points the data directory at a temporary
 * folder, so the log's path lies there and tests can plant lines in the file before the code
 * appends. Records are then read back as JSON, either the whole file or just the current session.
 * The service test also needs a Runtime, since the service answers on later frames and refuses
 * events until its dependency check has completed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/prefs/DataDir.h"
#include "engine/sdk/AnalyticsEventLog.h"
#include "engine/sdk/AnalyticsService.h"
#include "engine/sdk/RemoteConfigService.h"
#include "support/ScopedTempDir.h"

using namespace engine;
using namespace engine::sdk;

namespace {

class EventLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Any override already in force is remembered so that TearDown can put it back.
        previous = DataDir::Override();
        DataDir::SetOverride(dir.path());
        // The log, the services and the settings keep static state, so they are reset around each
        // test.
        AnalyticsEventLog::ResetForTests();
        Settings::Clear();
    }
    void TearDown() override {
        if (previous) DataDir::SetOverride(*previous);
        AnalyticsService::ResetForTests();
        RemoteConfigService::ResetForTests();
        Settings::Clear();
    }
    testsupport::ScopedTempDir dir;
    std::optional<std::filesystem::path> previous;
};

TEST_F(EventLogTest, AppendsOneLineEachKeepsEarlierRunsAndSkipsATornLine) {
    {
        std::ofstream old(AnalyticsEventLog::path());
        old << R"({"session":"earlier","kind":"event","name":"old"})" << "\n";
        // The record is cut off in the middle, but the line break after it lets the next record
        // start on a line of its own.
        old << R"({"session":"earlier","kind":"ev)" << "\n";  // a crash tore this line
    }
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([t] {
            // Four threads append 25 records each at the same time, which gives 100 new lines.
            for (int i = 0; i < 25; ++i) AnalyticsEventLog::Append({{"kind", "event"}, {"name", "w" + std::to_string(t)}});
        });
    for (auto& w : writers) w.join();
    const auto all = AnalyticsEventLog::ReadAll();
    // One good old line plus 4 x 25 new ones makes 101.
    ASSERT_EQ(all.size(), 101u) << "the earlier good line and every new one; the torn one skipped";
    EXPECT_EQ(all[0]["name"], "old");
    const auto mine = AnalyticsEventLog::ReadSession();
    ASSERT_EQ(mine.size(), 100u);
    std::set<long long> seqs;
    // A set drops duplicates, so 100 entries mean that no two threads were given the same sequence
    // number.
    for (auto& r : mine) seqs.insert(r["seq"].get<long long>());
    EXPECT_EQ(seqs.size(), 100u);
}

TEST_F(EventLogTest, TheLogIsThisUsersAloneAndNeverWrittenThroughALink) {
    namespace fs = std::filesystem;
    const auto file = AnalyticsEventLog::path();
    std::ofstream(file) << R"({"session":"earlier","kind":"event","name":"old"})" << "\n";
    fs::permissions(file, fs::perms(0644));  // as an older build left it
    // Appending to an existing file must also tighten its permissions, not just create new files
    // with 0600.
    AnalyticsEventLog::Append({{"kind", "event"}, {"name", "a"}});
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0600));
    EXPECT_EQ(AnalyticsEventLog::ReadAll().size(), 2u);

    const auto elsewhere = dir.path() / "elsewhere.txt";
    std::ofstream(elsewhere) << "untouched\n";
    fs::remove(file);
    fs::create_symlink(elsewhere, file);
    // The log's path is now a link to another file. The append must leave the target's text
    // exactly as it was.
    AnalyticsEventLog::Append({{"kind", "event"}, {"name", "b"}});
    std::ifstream in(elsewhere);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "untouched\n");
}

TEST_F(EventLogTest, ServiceCallsComeBackOnLaterFramesOnly) {
    Runtime rt;
    bool checked = false;
    AnalyticsService::CheckAndFixDependenciesAsync([&](const TaskResult& r, DependencyStatus s) {
        checked = r.completed() && s == DependencyStatus::Available;
    });
    // The callback must not run inside the call. Until it has, LogEvent throws instead of dropping
    // the event silently.
    EXPECT_FALSE(checked);
    EXPECT_THROW(AnalyticsService::LogEvent("early"), std::runtime_error);
    rt.RunFrames(10);
    ASSERT_TRUE(checked);
    ASSERT_TRUE(AnalyticsService::DefaultInstance());
    AnalyticsService::LogEvent("level_done", {{"level", std::int64_t(3)}, {"score", 1.5}, {"mode", std::string("night")}});
    const auto r = AnalyticsEventLog::ReadSession().back();
    EXPECT_EQ(r["name"], "level_done");
    // Integer, floating and string parameters keep their own JSON types instead of all becoming
    // text.
    EXPECT_EQ(r["params"], nlohmann::json({{"level", 3}, {"score", 1.5}, {"mode", "night"}}));
    EXPECT_FALSE(AnalyticsService::ValidEventName("1abc"));
    EXPECT_FALSE(AnalyticsService::ValidEventName(std::string(41, 'a')));
}

TEST_F(EventLogTest, ConfigValueConversions) {
    EXPECT_EQ(ConfigValue("75.9").DoubleValue(), 75.9);
    EXPECT_FALSE(ConfigValue("").DoubleValue());
    // 1e999 is beyond the range of a double, so the conversion has to fail and not return
    // infinity.
    EXPECT_FALSE(ConfigValue("1e999").DoubleValue());
    EXPECT_EQ(ConfigValue("YES").BooleanValue(), true);
    EXPECT_EQ(ConfigValue("").BooleanValue(), false);
    EXPECT_FALSE(ConfigValue("maybe").BooleanValue());
}

}  // namespace
