#include "foundation/installed_data.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>

namespace ekyc {

namespace {

// The first of `candidates`, relative to the folder the running code was loaded from, that is a folder.
QString firstFolder(const QStringList &candidates, const QString &builtAt)
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void *>(&firstFolder), &info) == 0 || !info.dli_fname)
        return builtAt;
    const QDir loadedFrom = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
    for (const QString &candidate : candidates) {
        const QString path = QDir::cleanPath(loadedFrom.filePath(candidate));
        if (QFileInfo(path).isDir())
            return path;
    }
    return builtAt;
}

} // namespace

QString installedDataPath(const QString &relative, const QString &builtAt)
{
    // bin/ and lib/ sit one level under the prefix; a multiarch lib/<triplet>/ two.
    const QString data = QStringLiteral("/share/ekyc-onboarding/") + relative;
    return firstFolder({QStringLiteral("..") + data, QStringLiteral("../..") + data}, builtAt);
}

QString installedQmlPath(const QString &builtAt)
{
    // From the library, in <libdir>; from a program, in <bindir>.
    return firstFolder({QStringLiteral("qml"), QStringLiteral(EKYC_LIBDIR_FROM_BINDIR "/qml")}, builtAt);
}

} // namespace ekyc
