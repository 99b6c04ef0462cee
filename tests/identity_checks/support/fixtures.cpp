#include "support/fixtures.h"

#include "identity_checks/ai_service/models/stand_in_marker.h"
#include "identity_checks/utils/image_utils.h"

#include <QPainter>

namespace ekyc {

namespace fixtures {

QImage filled(QSize size, stand_in_design::Rgb colour)
{
    QImage image(size, ImageUtils::pixelFormat);
    image.fill(QColor(colour.red, colour.green, colour.blue));
    return image;
}

void mark(QImage &image, const Marker &marker)
{
    const QRectF picture = marker.picture.isEmpty() ? QRectF(image.rect()) : QRectF(marker.picture);
    QPainter painter(&image);
    stand_in_design::paintMarker(painter, marker.outcome, picture,
                                 picture.topLeft() + QPointF(picture.width() * 0.2, picture.height() * 0.8));
}

QImage marked(QSize size, const Marker &marker)
{
    QImage image = filled(size, {128, 128, 128});
    mark(image, marker);
    return image;
}

QImage blobs(QSize size, const QList<QRect> &faces, const std::optional<Marker> &marker)
{
    QImage image = filled(size, {0, 0, 0});
    {
        QPainter painter(&image);
        int grey = 255;
        for (const QRect &face : faces) {
            painter.fillRect(face, QColor(grey, grey, grey));
            grey -= 8;
        }
    }
    if (marker)
        mark(image, *marker);
    return image;
}

} // namespace fixtures

} // namespace ekyc
