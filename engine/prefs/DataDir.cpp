#include "engine/prefs/DataDir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kAppFolder = "skymonkey";

std::optional<std::filesystem::path>& OverrideSlot() {
    static std::optional<std::filesystem::path> path;
    return path;
}

// Relative values are ignored, as the XDG base directory rules ask: they would
// make the data folder depend on where the game happened to be started.
std::optional<std::filesystem::path> AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path p(value);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

std::optional<std::filesystem::path> HomeFromPasswd() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || *found->pw_dir == '\0')
        return std::nullopt;
    return std::filesystem::path(found->pw_dir);
}

}  // namespace

void DataDir::SetOverride(const std::filesystem::path& path) {
    if (path.empty()) {
        OverrideSlot().reset();
        return;
    }
    // Pin a relative --data-dir to the start-up directory.
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    OverrideSlot() = ec ? path : absolute;
}

void DataDir::ClearOverride() {
    OverrideSlot().reset();
}

std::optional<std::filesystem::path> DataDir::Override() {
    return OverrideSlot();
}

std::filesystem::path DataDir::Resolve() {
    if (auto& o = OverrideSlot()) return *o;
    if (auto xdg = AbsoluteEnv("XDG_DATA_HOME")) return *xdg / kAppFolder;
    auto home = AbsoluteEnv("HOME");
    if (!home) home = HomeFromPasswd();
    // No home at all (a stripped-down service account): keep the data beside
    // the working directory rather than refusing to run.
    if (!home) return std::filesystem::current_path() / ".local/share" / kAppFolder;
    return *home / ".local/share" / kAppFolder;
}

bool DataDir::CreatePrivate(const std::filesystem::path& dir, std::string* error) {
    std::error_code ec;
    if (dir.empty() || std::filesystem::is_directory(dir, ec)) return true;
    const auto parent = dir.parent_path();
    if (parent != dir && !CreatePrivate(parent, error)) return false;
    if (::mkdir(dir.c_str(), 0700) == 0) return true;
    const int err = errno;
    // Someone else may have made it meanwhile; a file of that name is a failure.
    if (err == EEXIST && std::filesystem::is_directory(dir, ec)) return true;
    if (error) *error = std::error_code(err, std::generic_category()).message();
    return false;
}

std::filesystem::path DataDir::Path() {
    auto dir = Resolve();
    std::string why;
    if (!CreatePrivate(dir, &why)) Log::Error("DataDir: cannot create {}: {}", dir.string(), why);
    return dir;
}

std::filesystem::path DataDir::File(std::string_view name) {
    return Path() / std::filesystem::path(name);
}

}  // namespace engine
