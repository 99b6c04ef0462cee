#include "support/fixtures.h"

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

QImage blobs(QSize size, const QList<QRect> &faces, stand_in_design::Rgb ground)
{
    QImage image = filled(size, ground);
    QPainter painter(&image);
    int grey = 255;
    for (const QRect &face : faces) {
        painter.fillRect(face, QColor(grey, grey, grey));
        grey -= 8;
    }
    return image;
}

} // namespace fixtures

} // namespace ekyc
