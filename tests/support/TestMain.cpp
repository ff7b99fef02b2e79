#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests read log lines through LogCapture; stderr noise only hides failures.
    engine::Log::SetStderrEnabled(false);
    return RUN_ALL_TESTS();
}
