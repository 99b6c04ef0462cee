#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace ekyc {

// The permission bits of a file or folder in octal ("0600"); "none" when there is no such file.
inline QString modeOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("none");
    return QStringLiteral("%1").arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'));
}

// The process's umask for as long as it lives.
class ProcessUmask {
public:
    explicit ProcessUmask(int mask) : m_previous(::umask(mode_t(mask))) {}
    ~ProcessUmask() { ::umask(m_previous); }
    ProcessUmask(const ProcessUmask &) = delete;
    ProcessUmask &operator=(const ProcessUmask &) = delete;

private:
    mode_t m_previous;
};

} // namespace ekyc
