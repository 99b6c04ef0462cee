#pragma once

#include <QByteArray>
#include <QImage>

namespace ekyc {

// The picture as JPEG through libjpeg-turbo's compressor, read straight from the pixel words: QImage's JPEG writer
// first copies every row into RGB in a loop of its own, which cost a third of a document press. Baseline JPEG with
// 4:2:0 chroma, as QImage's writer makes it; any reader reads it. Each thread keeps one compressor. Empty when the
// picture cannot be encoded (a null image, a quality outside 1-100).
QByteArray encodeJpeg(const QImage &image, int quality);

} // namespace ekyc
