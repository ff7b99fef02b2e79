#pragma once
// DataDir: where this user's saved data lives (the preference store, the last
// screenshot, the analytics log). Resolution order: the override set from the
// command line (--data-dir), then $XDG_DATA_HOME/skymonkey, then
// $HOME/.local/share/skymonkey. The folder is created on demand, private to
// this user.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DataDir {
public:
    DataDir() = delete;

    // Takes precedence over the environment until cleared. An empty path clears it.
    static void SetOverride(const std::filesystem::path& path);
    static void ClearOverride();
    static std::optional<std::filesystem::path> Override();

    // The folder the current settings point at, without touching the disk.
    static std::filesystem::path Resolve();

    // Resolve(), created with its parents if it does not exist yet. A folder that
    // cannot be created is logged; the path is returned all the same so the
    // caller's own file operation reports the failure where it happens.
    static std::filesystem::path Path();

    // Path() joined with a file name.
    static std::filesystem::path File(std::string_view name);

    // Creates a folder and its missing parents, each private to this user
    // (0700): they hold the player's data. Folders that exist are left as they
    // are. False, with the reason, when the folder cannot be had.
    static bool CreatePrivate(const std::filesystem::path& dir, std::string* error = nullptr);
};

}  // namespace engine
