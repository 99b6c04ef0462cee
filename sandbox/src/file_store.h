#pragma once

#include <filesystem>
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

private:
    std::filesystem::path m_directory;
};

} // namespace sandbox
