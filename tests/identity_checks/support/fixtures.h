#pragma once

#include "identity_checks/ai_service/models/stand_in_design.h"

#include <QImage>
#include <QRect>

#include <optional>

namespace ekyc {

// Pictures the stand-in models answer to.
namespace fixtures {

QImage filled(QSize size, stand_in_design::Rgb colour);

// A stand-in classifier's outcome drawn as its code patch, for a model given the part `picture` of the image (the
// whole image when empty): in the picture's lower left, clear of a face in its middle.
struct Marker {
    int outcome;
    QRect picture = {};
};
void mark(QImage &image, const Marker &marker);
// A grey picture that carries the marker.
QImage marked(QSize size, const Marker &marker);

// Bright blobs (faces for the stand-in detector) on a black ground, with a marker if given. Each
// is a little darker than the one before: faces never score exactly alike, and suppression keeps
// only the first of detections whose scores are equal.
QImage blobs(QSize size, const QList<QRect> &faces, const std::optional<Marker> &marker = {});

} // namespace fixtures

} // namespace ekyc
