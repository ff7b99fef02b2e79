#pragma once
// Writing a file that holds the player's data: a fresh temporary file readable by this user
// only, flushed, renamed over the old one, and the folder flushed. Until the rename the old
// file is untouched, so a failed write (a full disk, a crash) never leaves half a file.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// False with the reason in `error`; the old file, if any, is then as it was.
bool WritePrivateFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace engine
