#include "components/ekyc_image_view.h"

#include <QPainter>

namespace ekyc {

EKycImageView::EKycImageView(QQuickItem *parent) : QQuickPaintedItem(parent) {}

void EKycImageView::setImage(const QImage &image)
{
    if (image.cacheKey() == m_image.cacheKey())
        return;
    m_image = image;
    update();
    Q_EMIT imageChanged();
}

void EKycImageView::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), m_image);
}

} // namespace ekyc
