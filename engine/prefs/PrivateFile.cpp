#include "engine/prefs/PrivateFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/DataDir.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// The folder is flushed after the rename so the rename itself survives a power cut.
bool WritePrivateFileAtomically(const fs::path& file, std::string_view bytes, std::string& error) {
    fs::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    DataDir::CreatePrivate(dir);  // a failure shows up as the open below failing

    fs::path tmp = file;
    tmp += ".tmp";
    // A stale temporary file (an earlier crash), or a link planted in its place,
    // is removed rather than written through; the new one is created fresh and
    // readable by this user only, since it holds the player's data.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT && errno != EISDIR) {
        error = "cannot remove the stale " + tmp.string() + ": " + ErrnoText(errno);
        return false;
    }
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create " + tmp.string() + ": " + ErrnoText(errno);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (!ok) error = "cannot write " + tmp.string() + ": " + ErrnoText(errno);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = "cannot flush " + tmp.string() + ": " + ErrnoText(errno);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = "cannot close " + tmp.string() + ": " + ErrnoText(errno);
    }
    if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
        ok = false;
        error = "cannot rename " + tmp.string() + " to " + file.string() + ": " + ErrnoText(errno);
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0 || ::fsync(dfd) != 0) {
        // The new file is in place; only its durability across a power cut is in doubt.
        Log::Warning("Could not flush folder {}: {}", dir.string(), ErrnoText(errno));
    }
    if (dfd >= 0) ::close(dfd);
    return true;
}


}  // namespace engine
