#pragma once

#include "identity_checks/ai_service/models/stand_in_design.h"

#include <QImage>
#include <QRect>

namespace ekyc {

// Pictures the stand-in models answer to.
namespace fixtures {

QImage filled(QSize size, stand_in_design::Rgb colour);
// Bright blobs (faces for the stand-in detector) on a ground of the given colour. Each is a
// little darker than the one before: faces never score exactly alike, and suppression keeps only
// the first of detections whose scores are equal.
QImage blobs(QSize size, const QList<QRect> &faces, stand_in_design::Rgb ground = {0, 0, 0});

} // namespace fixtures

} // namespace ekyc
