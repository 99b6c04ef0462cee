#include "private_files.h"

#include <cerrno>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sandbox::private_files {

namespace {
constexpr mode_t fileMode = S_IRUSR | S_IWUSR;
constexpr mode_t folderMode = S_IRWXU;

// Owns a descriptor opened with a mode no wider than owner-only, and sets exactly that mode, which
// the umask may have narrowed.
class OwnerOnlyFile {
public:
    OwnerOnlyFile(const std::filesystem::path &path, int flags)
        : m_fd(::open(path.c_str(), flags | O_CLOEXEC, fileMode))
    {
    }
    ~OwnerOnlyFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OwnerOnlyFile(const OwnerOnlyFile &) = delete;
    OwnerOnlyFile &operator=(const OwnerOnlyFile &) = delete;

    bool ready() const { return m_fd >= 0 && ::fchmod(m_fd, fileMode) == 0; }

    bool write(std::string_view bytes) const
    {
        while (!bytes.empty()) {
            const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};
} // namespace

void createFolders(const std::filesystem::path &directory)
{
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path folder = std::filesystem::absolute(directory); !std::filesystem::exists(folder);
         folder = folder.parent_path())
        missing.push_back(folder);
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
        if (::mkdir(folder->c_str(), folderMode) != 0 && errno != EEXIST)
            throw std::system_error(errno, std::generic_category(), "cannot create " + folder->string());
        std::filesystem::permissions(*folder, std::filesystem::perms::owner_all);
    }
}

bool writeNew(const std::filesystem::path &path, std::string_view bytes)
{
    OwnerOnlyFile file(path, O_WRONLY | O_CREAT | O_EXCL);
    return file.ready() && file.write(bytes) && file.close();
}

bool keepFile(const std::filesystem::path &path)
{
    OwnerOnlyFile file(path, O_RDWR | O_CREAT);
    return file.ready() && file.close();
}

} // namespace sandbox::private_files
