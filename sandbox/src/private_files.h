#pragma once

#include <filesystem>
#include <string_view>

// Files and folders that hold customers' data, readable by their owner only (0600 files, 0700
// folders) whatever the umask.
namespace sandbox::private_files {

// Creates the missing folders of directory; folders that exist keep their modes (one may be the
// user's own, or /tmp).
void createFolders(const std::filesystem::path &directory);

// Writes bytes to a file that does not exist yet. False when it cannot be created or written.
bool writeNew(const std::filesystem::path &path, std::string_view bytes);

// Makes the file owner-only, creating it empty when it is missing. False when it cannot.
bool keepFile(const std::filesystem::path &path);

} // namespace sandbox::private_files
