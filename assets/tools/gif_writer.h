#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// Encodes frames of the same size as one looping GIF89a animation. QImageWriter has no GIF
// writer, and the animation of the liveness instructions is the module's only GIF.
// The palette is the 256 most frequent colours of all frames; other pixels take the nearest.
QByteArray encodeGif(const QList<QImage> &frames, int frameDelayMs);
