/*
 * Reads a whole file into a string through POSIX calls. The type is checked on the open
 * descriptor, not on the path, so the file that was checked is the one that is read.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {
namespace {

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

}  // namespace

FileReadResult ReadRegularFile(const std::filesystem::path& file, std::string& bytes, std::string& error) {
    bytes.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // `error` is left untouched here, as a missing file is not treated as a failure.
        if (errno == ENOENT) return FileReadResult::Missing;
        error = ErrnoText(errno);
        return FileReadResult::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // The text is taken before close, which may overwrite errno.
        error = ErrnoText(errno);
        ::close(fd);
        return FileReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "it is a folder" : "not a regular file";
        ::close(fd);
        return FileReadResult::Failed;
    }
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before any data came, so trying again loses nothing.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = ErrnoText(errno);
            ::close(fd);
            // Drops what was read so far, so a failure never hands back half a file.
            bytes.clear();
            return FileReadResult::Failed;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return FileReadResult::Ok;
}

}  // namespace engine
