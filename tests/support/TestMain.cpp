#include <gtest/gtest.h>

#include "engine/core/Log.h"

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
    return RUN_ALL_TESTS();
}
