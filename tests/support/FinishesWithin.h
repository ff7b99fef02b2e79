#pragma once
// Runs a piece of a test in a child process and reports whether it finished,
// without failures, within a time limit. A hang then fails the test instead
// of stalling the suite (the child is killed).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

inline bool FinishesWithin(std::chrono::milliseconds limit, const std::function<void()>& fn) {
    const pid_t child = fork();
    if (child == 0) {
        fn();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    if (child < 0) return false;
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testsupport
