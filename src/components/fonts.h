#pragma once

#include <QString>

namespace ekyc {

namespace Fonts {
// The families the design names. Each resolves to one bundled Inter face, so a text looks the
// same on every device whatever fonts the device has.
inline const QString kMediumFamily = QStringLiteral("svn_gilroy_medium");
inline const QString kSemiBoldFamily = QStringLiteral("svn_gilroy_semibold");
} // namespace Fonts

// Adds the bundled faces, maps the design's families onto them and makes the medium family the
// application font. Call once, after the QGuiApplication exists and before any QML is loaded.
// Returns false when a bundled face could not be loaded (the module is then built wrongly).
bool registerFonts();

} // namespace ekyc
