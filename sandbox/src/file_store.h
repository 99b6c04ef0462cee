#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace sandbox {

// Uploaded files under names the sandbox makes; a client's file name never reaches the disk.
class FileStore {
public:
    explicit FileStore(std::filesystem::path directory);

    // Writes the bytes under a fresh random name with this extension and returns the name.
    std::string save(std::string_view bytes, const std::string &extension) const;
    void remove(const std::string &name) const;
    // Removes what an interrupted upload or replacement left: every file of the store's own naming
    // that is not one of `kept`, half-written ones included. Other files in the folder stay.
    void sweep(const std::set<std::string> &kept) const;

private:
    std::filesystem::path m_directory;
};

} // namespace sandbox
