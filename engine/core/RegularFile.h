#pragma once
// Reading a whole file that the player (or anyone with access to the data
// folder) may have replaced with something else. Opening never blocks, so a
// FIFO or a device in place of the file cannot hang start-up, and only a
// regular file is read.
#include <filesystem>
#include <string>

namespace engine {

enum class FileReadResult { Ok, Missing, Failed };

// Missing when nothing is at the path; Failed (with the reason in `error`)
// when it cannot be opened or read, or is not a regular file.
FileReadResult ReadRegularFile(const std::filesystem::path& file, std::string& bytes, std::string& error);

}  // namespace engine
