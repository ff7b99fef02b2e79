// A process killed in the middle of saving must leave a file that loads as one
// complete state: the last finished save or the one in flight, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>

#include "support/ScopedTempDir.h"
#include "engine/prefs/Prefs.h"
#include "support/LogCapture.h"

namespace {

using engine::Prefs;

// Everything one save writes is derived from the counter, so a reader can tell
// whether all keys came from the same save.
std::string Padding(int counter) {
    // Large enough that a save spans several writes and pages.
    return std::string(20000 + counter % 1000, static_cast<char>('a' + counter % 26));
}

[[noreturn]] void SaveForever(const std::filesystem::path& file, int readyFd) {
    Prefs::Open(file);
    int counter = Prefs::GetInt("counter", 0);
    bool told = false;
    for (;;) {
        ++counter;
        Prefs::SetInt("counter", counter);
        Prefs::SetString("counterText", std::to_string(counter));
        Prefs::SetFloat("counterHalf", static_cast<float>(counter) * 0.5f);
        Prefs::SetString("padding", Padding(counter));
        if (!Prefs::Save()) _exit(2);
        if (!told) {
            told = write(readyFd, "s", 1) == 1;
            if (!told) _exit(3);
        }
    }
}

TEST(PrefsCrashTest, KillDuringSaveLeavesOldOrNewCompleteState) {
    Prefs::Close();
    testsupport::ScopedTempDir dir;
    const auto file = dir / "prefs.json";

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // Mostly short delays, so many kills land inside a save (open, write,
    // flush, rename), with a few long ones for saves of a later state.
    std::uniform_int_distribution<int> delayUs(0, 3000);
    std::bernoulli_distribution longDelay(0.1);

    // A few seconds of kills; the round cap keeps a slow machine bounded too.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int lastCounter = 0;
    int rounds = 0;
    for (int round = 0; round < 400 && std::chrono::steady_clock::now() < end; ++round, ++rounds) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            SaveForever(file, ready[1]);
        }
        close(ready[1]);
        // Kill only after the child has completed one save of its own, so every
        // round must show progress.
        char byte = 0;
        bool childSaved = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        if (childSaved) usleep(static_cast<useconds_t>(delayUs(rng) * (longDelay(rng) ? 5 : 1)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(childSaved) << "child exited early with status " << status;
        ASSERT_TRUE(WIFSIGNALED(status)) << "child failed to save, status " << status;

        // Never empty once a save finished: the reload is the last finished
        // save or the one in flight, each key from the same one.
        testsupport::LogCapture log;
        Prefs::Open(file);
        ASSERT_TRUE(log.lines.empty()) << log.lines.front().text;
        const int counter = Prefs::GetInt("counter", -1);
        ASSERT_GT(counter, lastCounter);
        ASSERT_EQ(Prefs::GetString("counterText"), std::to_string(counter));
        ASSERT_EQ(Prefs::GetFloat("counterHalf"), static_cast<float>(counter) * 0.5f);
        ASSERT_EQ(Prefs::GetString("padding"), Padding(counter));
        lastCounter = counter;
        Prefs::Close();
    }
    EXPECT_GE(rounds, 12);
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
}

}  // namespace
