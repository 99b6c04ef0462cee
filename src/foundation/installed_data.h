#pragma once

#include <QString>

namespace ekyc {

// The folder of read-only data installed with the module (the default models, the virtual camera's
// footage): <prefix>/share/ekyc-onboarding/<relative>, found from wherever the running code was
// loaded (the library, or a program that links the module itself), so that an installed prefix
// can be moved. Where there is no such folder, as in a build tree, `builtAt`: the folder the build
// made.
QString installedDataPath(const QString &relative, const QString &builtAt);

// The folder of QML modules installed with the module (<libdir>/qml), found the same way; `builtAt` where there is
// none.
QString installedQmlPath(const QString &builtAt);

} // namespace ekyc
