#include "file_store.h"

#include "crypto.h"
#include "private_files.h"

#include <stdexcept>

namespace sandbox {

// The pictures are customers' identity documents and faces: owner-only, as is a folder made for them.
FileStore::FileStore(std::filesystem::path directory) : m_directory(std::move(directory))
{
    private_files::createFolders(m_directory);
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

} // namespace sandbox
