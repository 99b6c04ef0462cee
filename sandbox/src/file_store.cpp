#include "file_store.h"

#include "crypto.h"

#include <fstream>
#include <stdexcept>

namespace sandbox {

FileStore::FileStore(std::filesystem::path directory) : m_directory(std::move(directory))
{
    std::filesystem::create_directories(m_directory);
}

std::string FileStore::save(std::string_view bytes, const std::string &extension) const
{
    const std::string name = crypto::randomHex(16) + extension;
    const auto partial = m_directory / (name + ".part");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::filesystem::remove(partial);
            throw std::runtime_error("cannot write an uploaded file");
        }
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
