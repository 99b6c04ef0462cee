#pragma once

#include <QStringView>
#include <QUrl>

namespace ekyc {

// The screens name their images as the design does ("./assets/images/ic_back.png" or
// "assets/images/ic_back.png"); the module carries them as resources under qrc:/assets/.
// Returns an empty URL for a path outside assets/, so a wrong name shows as a missing image
// rather than as a file looked up on the device.
QUrl assetUrl(QStringView designPath);

} // namespace ekyc
