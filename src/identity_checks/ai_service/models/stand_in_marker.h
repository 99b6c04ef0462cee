#pragma once

#include "identity_checks/ai_service/models/stand_in_design.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace ekyc {

namespace stand_in_design {

// Paints an outcome's code patch, centred at `centre`, for a classifier that will be given the part `picture` of
// what the painter draws on: its blocks a sixteenth of that picture's width and height, on a white border half a
// block wide that keeps the scene off the blocks' edges.
inline void paintMarker(QPainter &painter, int outcome, const QRectF &picture, QPointF centre)
{
    const QSizeF block = picture.size() / blocksAcrossPicture;
    const QPointF first = centre - QPointF(block.width() * markerSide, block.height() * markerSide) / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRectF(first - QPointF(block.width(), block.height()) / 2, block * (markerSide + 1)), Qt::white);
    const MarkerCode code = markerCode(outcome);
    for (int row = 0; row < markerSide; ++row) {
        for (int column = 0; column < markerSide; ++column) {
            const Rgb ink = inkColour(code[std::size_t(row * markerSide + column)]);
            painter.fillRect(QRectF(first + QPointF(column * block.width(), row * block.height()), block),
                             QColor(ink.red, ink.green, ink.blue));
        }
    }
    painter.restore();
}

} // namespace stand_in_design

} // namespace ekyc
