#pragma once
// Prefs: the persistent key/value store behind all saved progress. One store per
// process; string keys, each holding one value of one kind (32-bit int, 32-bit
// float or string).
//
// Promises:
// - Writes stay in memory until Save() or Close(). A process killed before then
//   loses them; opening the file again shows only what was saved.
// - Save() is atomic: the file on disk is always either the previous or the new
//   complete state, whatever moment the process dies at.
// - Floats come back with exactly the bits that were stored.
// - A file that cannot be read or decoded (bad syntax, numbers out of range,
//   values of the wrong kind, or not a regular file at all: a FIFO is never
//   waited on) is moved aside to "<file>.corrupt-<timestamp>" (never deleted),
//   reported with one error line, and the store starts empty. A missing file
//   is simply an empty store.
// - Saves create the temporary file afresh (a stale one, or a link planted in
//   its place, is removed, never written through), readable by this user only.
// - A failed save is reported; the values stay pending in memory and the file on
//   disk keeps its previous content.
//
// Main thread only. Any operation before Open() opens DataDir's "prefs.json".
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PrefType { Int, Float, String };

const char* PrefTypeName(PrefType type);

class Prefs {
public:
    Prefs() = delete;

    static constexpr const char* DefaultFileName = "prefs.json";

    // Loads the store from a file, replacing whatever the process held before.
    // Unsaved writes of the previous store are dropped, exactly as if the
    // process had been killed: use Close() first to keep them.
    static void Open(const std::filesystem::path& file);
    // Opens DataDir::File(DefaultFileName).
    static void Open();
    // The orderly quit: saves pending writes, then closes. Returns whether the
    // save succeeded (true when nothing was pending).
    static bool Close();
    static bool IsOpen();
    // The file of the open store (empty while closed).
    static std::filesystem::path FilePath();

    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    // Keys and strings must be valid UTF-8; anything else is refused with an
    // error line, leaving the store as it was.
    static void SetString(std::string_view key, std::string_view value);

    // Reads return the default when the key is absent or holds another kind.
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    static bool HasKey(std::string_view key);
    static std::optional<PrefType> TypeOf(std::string_view key);
    // Every key, in byte order; for the debug console and tests.
    static std::vector<std::string> Keys();

    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the store to disk if anything changed since the last save. Returns
    // false (and logs why) when the write failed.
    static bool Save();
    // Whether writes are waiting for a save.
    static bool HasPendingChanges();
};

}  // namespace engine
