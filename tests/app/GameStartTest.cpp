/*
 * Runs the game's start-up inside the test process on a temporary data folder, and checks what a
 * damaged preference file, a plain timed run and a restart lead to. Run writes a scenario, passes
 * it through the command line parser and returns the game's exit code. The data folder override
 * outlives a run, so it is put back afterwards and one test's folder does not reach the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataDir.h"
#include "support/LogCapture.h"
#include "support/ScopedTempDir.h"

namespace fs = std::filesystem;

namespace {

// The whole start-up path, as `skymonkey --headless --scenario F` runs it.
class GameStartTest : public ::testing::Test {
protected:
    // The tests expect 0 when the scenario's checks hold and 1 when one fails. Calls within a test
    // share dir, so preferences carry over from one to the next, while check.scn is overwritten.
    int Run(const std::string& scenarioText) {
        std::ofstream(dir / "check.scn") << scenarioText;
        const auto parsed = app::ParseCommandLine(
            {"--headless", "--data-dir", dir.path().string(), "--scenario", (dir / "check.scn").string()});
        EXPECT_EQ(parsed.error, "");
        // Read before the game starts, as the --data-dir argument may replace it.
        const auto previous = engine::DataDir::Override();
        testing::internal::CaptureStdout();
        const int rc = app::RunGame(parsed.options);
        out = testing::internal::GetCapturedStdout();
        engine::Log::SetStdoutEnabled(false);
        if (previous)
            engine::DataDir::SetOverride(*previous);
        else
            engine::DataDir::ClearOverride();
        return rc;
    }
    testsupport::ScopedTempDir dir;
    // Holds the output of the latest Run alone.
    std::string out;
};

TEST_F(GameStartTest, UnreadablePrefsFileIsSetAsideAndTheGameStartsFresh) {
    const std::string cases[] = {
        "\x01\x02 not a preference file {{{",
        // Valid JSON whose number no double holds: the parser throws a range error.
        R"({"format":"skymonkey-prefs","version":1,"entries":{"MusicVolume":{"type":"float","value":1e309}}})",
    };
    for (const auto& garbage : cases) {
        SCOPED_TRACE(garbage);
        // Empties the folder first, or the file set aside in the previous case would be counted
        // again below.
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        std::ofstream(dir / "prefs.json", std::ios::binary) << garbage;
        testsupport::LogCapture logs;
        // The absent Mission shows that nothing was taken from the bad file, and the active panel
        // that play still begins.
        EXPECT_EQ(
            Run("expect-pref Mission <absent>\nload GameScene\nwait 0.6\nexpect-active **/panels3 true\n"), 0)
            << out;

        int errorLines = 0;
        for (const auto& l : logs.lines)
            errorLines += l.level == engine::LogLevel::Error && l.text.find("prefs.json") != std::string::npos;
        // Exactly one: the failure has to be reported, but not repeated.
        EXPECT_EQ(errorLines, 1);

        int asideFiles = 0;
        for (const auto& e : fs::directory_iterator(dir.path())) {
            if (e.path().filename().string().starts_with("prefs.json.corrupt")) {
                ++asideFiles;
                std::ifstream in(e.path(), std::ios::binary);
                const std::string kept((std::istreambuf_iterator<char>(in)), {});
                EXPECT_EQ(kept, garbage) << "the bad file is kept as it was";
            }
        }
        EXPECT_EQ(asideFiles, 1);
    }
}

TEST_F(GameStartTest, OrdinaryRunKeepsToWarningsAndErrorsAndEndsAtItsTime) {
    // Steps of 0.0001 over 0.05 seconds come to 500, and --seconds ends the run without a
    // scenario.
    const auto parsed = app::ParseCommandLine({"--headless", "--data-dir", dir.path().string(), "--frame-dt",
                                               "0.0001", "--seconds", "0.05"});
    ASSERT_EQ(parsed.error, "");
    testsupport::LogCapture logs;
    EXPECT_EQ(app::RunGame(parsed.options), 0);
    // This test does not go through Run, so it clears the override and reopens the log filter
    // itself.
    engine::DataDir::ClearOverride();
    engine::Log::SetFilter(engine::LogFilter::All);
    for (const auto& l : logs.lines) EXPECT_NE(l.level, engine::LogLevel::Info) << l.text;
}

TEST_F(GameStartTest, ProgressWrittenInOneRunIsThereInTheNext) {
    ASSERT_EQ(Run("pref-set int Mission 3\n"), 0) << out;  // an orderly quit keeps pending writes
    EXPECT_EQ(Run("expect-pref Mission 3\n"), 0) << out;
    // The wrong value must fail, which proves that the check before it really compared something.
    EXPECT_EQ(Run("expect-pref Mission 4\n"), 1);
    EXPECT_NE(out.find("scenario: line 1: expect-pref: expected 'Mission' = 4, got 3"), std::string::npos)
        << out;
}

}  // namespace
