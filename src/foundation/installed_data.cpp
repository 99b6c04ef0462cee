#include "foundation/installed_data.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace ekyc {

QString installedDataPath(const QString &relative, const QString &builtAt)
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void *>(&installedDataPath), &info) == 0 || !info.dli_fname)
        return builtAt;
    const QDir loadedFrom = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
    // bin/ and lib/ sit one level under the prefix; a multiarch lib/<triplet>/ two.
    for (const QString &up : {QStringLiteral(".."), QStringLiteral("../..")}) {
        const QString candidate =
            QDir::cleanPath(loadedFrom.filePath(up + QStringLiteral("/share/ekyc-onboarding/") + relative));
        if (QFileInfo(candidate).isDir())
            return candidate;
    }
    return builtAt;
}

} // namespace ekyc
