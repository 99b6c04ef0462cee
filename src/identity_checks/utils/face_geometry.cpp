#include "identity_checks/utils/face_geometry.h"

#include <algorithm>
#include <cmath>

namespace ekyc {

namespace face_geometry {

double _triangle_area(double x1, double y1, double x2, double y2, double x3, double y3)
{
    const double width = std::max({x1, x2, x3}) - std::min({x1, x2, x3});
    const double height = std::max({y1, y2, y3}) - std::min({y1, y2, y3});
    return height * width - 0.5 * std::abs((x2 - x3) * (y2 - y3)) - 0.5 * std::abs((x2 - x1) * (y2 - y1)) -
           0.5 * std::abs((x3 - x1) * (y3 - y1));
}

double _computePercent(double a, double b, Platform platform)
{
    const double c = (b / (a + b) - 0.5) / 0.3;
    double percent = c * 100;
    if (c > 1)
        percent = 100;
    else if (c < -1)
        percent = -100;
    // iOS hands a front camera's frames over mirrored; Android and a desktop give them as the camera sees the
    // customer, where the same turn shows the other way round.
    return platform == Platform::Ios ? percent : -percent;
}

double headTurnPercent(const Detection &face, Platform platform)
{
    const auto area = [&face](int a, int b, int c) {
        const Landmark &p = face.landmarks[a];
        const Landmark &q = face.landmarks[b];
        const Landmark &r = face.landmarks[c];
        return _triangle_area(p.x, p.y, q.x, q.y, r.x, r.y);
    };
    return _computePercent(area(5, 1, 3), area(4, 0, 3), platform);
}

} // namespace face_geometry

} // namespace ekyc
