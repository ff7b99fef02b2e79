// A phone's "swipe away" (SIGTERM) or Ctrl+C (SIGINT) on the real game
// process: it quits in order, and a write that was still pending is on disk.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "support/ScopedTempDir.h"

namespace {

TEST(StopSignalTest, PendingWriteIsOnDiskAfterTheSignal) {
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        testsupport::ScopedTempDir dir;
        const auto script = dir / "pending.scn";
        // Written and never saved, then the game just plays on.
        std::ofstream(script) << "pref-set int PendingAtStop 7\nwait-real 3600\n";

        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            const std::string data = dir.path().string(), file = script.string();
            execl(SKYMONKEY_EXE, SKYMONKEY_EXE, "--headless", "--data-dir", data.c_str(), "--scenario", file.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        // The first log line means the game is past its start; the write
        // comes before any frame the signal could stop.
        pollfd p{out[0], POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, 30000), 1) << "the game printed nothing";
        ASSERT_EQ(kill(child, sig), 0);

        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        char sink[4096];
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                FAIL() << "the game did not stop after the signal";
            }
            // Keep the pipe drained so the game never blocks on its output.
            if (poll(&p, 1, 50) == 1 && read(out[0], sink, sizeof sink) <= 0) p.fd = -1;
        }
        close(out[0]);
        ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of quitting";
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);

        std::ifstream in(dir / "prefs.json");
        ASSERT_TRUE(in) << "no preference file";
        const auto json = nlohmann::json::parse(in, nullptr, false);
        EXPECT_EQ(json["entries"]["PendingAtStop"]["value"], 7);
    }
}

}  // namespace
