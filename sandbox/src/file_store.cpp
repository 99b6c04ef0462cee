#include "file_store.h"

#include "crypto.h"
#include "private_files.h"

#include <regex>
#include <stdexcept>

namespace sandbox {

// The pictures are customers' identity documents and faces: owner-only, as is a folder made for them.
FileStore::FileStore(std::filesystem::path directory) : m_directory(std::move(directory))
{
    private_files::createFolders(m_directory);
}

namespace {
const std::regex ownName("^[0-9a-f]{32}\\.(jpg|mp4)(\\.part)?$");
}

std::string FileStore::save(std::string_view bytes, const std::string &extension) const
{
    const std::string name = crypto::randomHex(16) + extension;
    const auto partial = m_directory / (name + ".part");
    if (!private_files::writeNew(partial, bytes)) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw std::runtime_error("cannot write an uploaded file");
    }
    // A reader never sees half a file under the final name.
    std::filesystem::rename(partial, m_directory / name);
    return name;
}

void FileStore::remove(const std::string &name) const
{
    std::error_code ignored;
    std::filesystem::remove(m_directory / name, ignored);
}

void FileStore::sweep(const std::set<std::string> &kept) const
{
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(m_directory, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && std::regex_match(name, ownName) && !kept.contains(name)) {
            remove(name);
        }
    }
}

} // namespace sandbox
