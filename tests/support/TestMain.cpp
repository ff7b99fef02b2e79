#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/HttpProbe.h"
#include "engine/prefs/DataDir.h"

namespace {
// Every test starts with all log lines on: a test whose ad controller
// restricts logging must not hide the lines the next test reads.
class ResetLogFilter : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { engine::Log::SetFilter(engine::LogFilter::All); }
};
}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests read log lines through LogCapture; stderr noise only hides failures.
    engine::Log::SetStderrEnabled(false);
    testing::UnitTest::GetInstance()->listeners().Append(new ResetLogFilter);
    // Nothing a test writes (event logs, screenshots) may land in the user's own data folder.
    char tmpl[] = "/tmp/skymonkey-tests-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (dir) engine::DataDir::SetOverride(dir);
    // The game's connectivity watch must not depend on this machine's network;
    // tests of the real probe switch it back to real requests.
    engine::HttpProbe::SetMode(engine::HttpProbeMode::ForceOk);
    const int rc = RUN_ALL_TESTS();
    if (dir) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    return rc;
}
