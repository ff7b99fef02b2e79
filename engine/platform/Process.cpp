#include "engine/platform/Process.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {

bool SpawnDetached(const std::vector<std::string>& argv, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (argv.empty() || argv[0].empty()) return fail("no program given");

    // Everything the children need is built before fork: after it only
    // async-signal-safe calls are made.
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The grandchild reports a failed exec through this pipe; a successful
    // exec closes it (close-on-exec), so an empty read means "started".
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return fail(std::string("pipe: ") + strerror(errno));
    const int devnull = open("/dev/null", O_RDWR | O_CLOEXEC);

    const pid_t child = fork();
    if (child < 0) {
        const int e = errno;
        close(report[0]);
        close(report[1]);
        if (devnull >= 0) close(devnull);
        return fail(std::string("fork: ") + strerror(e));
    }
    if (child == 0) {
        // Intermediate child: start the program in a grandchild and leave at
        // once, so the program is adopted by init and never becomes our zombie.
        close(report[0]);
        setsid();
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            if (devnull >= 0) {
                dup2(devnull, STDIN_FILENO);
                dup2(devnull, STDOUT_FILENO);
            }
            execvp(args[0], args.data());
            const int e = errno;
            ssize_t ignored = write(report[1], &e, sizeof e);
            (void)ignored;
            _exit(127);
        }
        if (grandchild < 0) {
            const int e = errno;
            ssize_t ignored = write(report[1], &e, sizeof e);
            (void)ignored;
        }
        _exit(0);
    }
    close(report[1]);
    if (devnull >= 0) close(devnull);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int childErrno = 0;
    ssize_t n;
    while ((n = read(report[0], &childErrno, sizeof childErrno)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (n == ssize_t(sizeof childErrno)) return fail(argv[0] + ": " + strerror(childErrno));
    return true;
}

}  // namespace engine
