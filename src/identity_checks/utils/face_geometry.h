#pragma once

#include "ekyc/platform.h"
#include "identity_checks/utils/detector_utils.h"

namespace ekyc {

// How far the head is turned, from the detector's keypoints.
namespace face_geometry {

// The bounding box of three points less its three corner triangles (points in image fractions).
double _triangle_area(double x1, double y1, double x2, double y2, double x3, double y3);

// (b / (a + b) - 0.5) / 0.3 as a percentage clamped to [-100, 100]; not a number stays so.
// Negated except on iOS, whose front camera frames are mirrored the other way.
double _computePercent(double a, double b, Platform platform);

// The head turn of one face: the ear-eye-mouth triangles of both sides compared,
// _computePercent(T15, T04), positive (on iOS) when the triangle of keypoints 4, 0, 3 is larger.
double headTurnPercent(const Detection &face, Platform platform);

} // namespace face_geometry

} // namespace ekyc
