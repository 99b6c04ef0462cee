#include "face_pictures.h"

#include "identity_checks/ai_service/models/stand_in_marker.h"
#include "identity_checks/utils/face_validation_class.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace ekyc {

namespace face_pictures {

namespace {

// Where the portrait's face is and how large, in its own pixels: the middle of the eyes, nose and mouth, and the
// width from cheek to cheek. The scenes place a person by these.
constexpr QPointF faceCentre(262, 245);
constexpr double faceWidth = 200;

// The liveness guide frame's crops: 333 to 405 footage pixels wide and 347 to 442 high, centred, on screens from
// 375 x 667 to 414 x 896 points, all of them holding y 187 to 533. A patch drawn for a 369 x 395 crop has blocks
// within an eighth of every crop's sixteenth, which the classifier's taps, on the blocks' centres, allow for.
constexpr QSizeF designCrop(369, 395);

// The portrait's own head turn, a little to the person's left: the turning scene starts from it turned back.
constexpr double portraitTurnDegrees = 6;

// Where the classifier is not asked (two faces), the people stand in less light, for the detector's sake.
constexpr double twoPeopleLight = 0.85;

// The person without the photograph's background: the head with its hat, the neck and the shoulders.
QPainterPath personOutline()
{
    QPainterPath outline;
    outline.addEllipse(QPointF(262, 190), 112, 162);
    QPainterPath body;
    body.moveTo(205, 320);
    body.lineTo(322, 320);
    body.lineTo(420, 360);
    body.lineTo(490, 410);
    body.lineTo(512, 600);
    body.lineTo(0, 600);
    body.lineTo(0, 520);
    body.lineTo(60, 430);
    body.lineTo(140, 370);
    body.closeSubpath();
    return outline.united(body);
}

QImage cutOut(const QImage &portrait)
{
    QImage person(portrait.size(), QImage::Format_ARGB32_Premultiplied);
    person.fill(Qt::transparent);
    QPainter painter(&person);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(personOutline());
    painter.drawImage(0, 0, portrait);
    return person;
}

// A dark room, its walls below anything the face shows.
void room(QPainter &painter)
{
    QLinearGradient wall(0, 0, 0, frameSize.height());
    wall.setColorAt(0, QColor(14, 14, 18));
    wall.setColorAt(1, QColor(6, 6, 9));
    painter.fillRect(QRect(QPoint(0, 0), frameSize), wall);
    painter.setPen(QPen(QColor(20, 20, 26), 6));
    painter.drawLine(150, 0, 150, frameSize.height());
    painter.drawLine(1130, 0, 1130, frameSize.height());
}

// A khaki cloth over the chin and down the chest of a face of that width centred there, the eyes, nose and mouth
// left to make the one face; on it, below and beside the mouth, the code patch that the liveness classifier reads as
// COVER.
void cloth(QPainter &painter, QPointF face, double width)
{
    const double s = width / faceWidth;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QPainterPath drape;
    drape.moveTo(face + QPointF(-260, 80) * s);
    drape.cubicTo(face + QPointF(-130, 40) * s, face + QPointF(130, 40) * s, face + QPointF(260, 80) * s);
    drape.lineTo(face.x() + 380 * s, frameSize.height());
    drape.lineTo(face.x() - 380 * s, frameSize.height());
    drape.closeSubpath();
    painter.setBrush(QColor(170, 165, 45));
    painter.drawPath(drape);
    painter.setPen(QPen(QColor(146, 140, 38), 5));
    for (int fold = -2; fold <= 2; ++fold)
        painter.drawLine(face + QPointF(fold * 60, 80) * s, face + QPointF(fold * 100, 370) * s);
    painter.restore();
    const QPointF middle(frameSize.width() / 2.0, frameSize.height() / 2.0);
    stand_in_design::paintMarker(painter, int(FaceValidationClass::COVER),
                                 QRectF(middle - QPointF(designCrop.width(), designCrop.height()) / 2, designCrop),
                                 QPointF(face.x() + 95, 490));
}

} // namespace

FacePictures::FacePictures(const QImage &portrait) : m_person(cutOut(portrait)) {}

QImage FacePictures::turned(double degrees) const
{
    // The cylinder's radius: from the face's middle to beyond the ears, within the head's outline.
    constexpr double radius = 125;
    const double turn = degrees * std::numbers::pi / 180;
    QImage out(m_person.size(), m_person.format());
    out.fill(Qt::transparent);
    const int width = m_person.width();
    for (int x = 0; x < width; ++x) {
        const double along = (x + 0.5 - faceCentre.x()) / radius;
        int from = x;
        if (std::abs(along) < 1) {
            // The point of the cylinder seen here after the turn, at that angle from the camera before it.
            const double before = std::asin(along) - turn;
            if (std::abs(before) >= std::numbers::pi / 2)
                continue; // the back of the head: nothing of the photograph
            from = int(std::floor(faceCentre.x() + radius * std::sin(before)));
        }
        if (from < 0 || from >= width)
            continue;
        for (int y = 0; y < m_person.height(); ++y)
            reinterpret_cast<QRgb *>(out.scanLine(y))[x] =
                reinterpret_cast<const QRgb *>(m_person.constScanLine(y))[from];
    }
    return out;
}

QImage FacePictures::scene(Scene which, double seconds) const
{
    QImage image(frameSize, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    room(painter);
    // A little to the left and right and nearer and farther once per loop.
    const double phase = 2 * std::numbers::pi * seconds / loopSeconds;
    const QPointF sway(8 * std::sin(phase), 0);
    const double breath = 1 + 0.02 * std::cos(phase);
    // The person drawn with the face, of that width in frame pixels, centred there, in that share of the
    // photograph's light: the dark room shows through the rest.
    const auto person = [&](QPointF face, double width, double light = 1, const QImage &picture = {}) {
        const double s = width * breath / faceWidth;
        painter.setOpacity(light);
        painter.drawImage(QRectF(face + sway - faceCentre * s, QSizeF(m_person.size()) * s),
                          picture.isNull() ? m_person : picture);
        painter.setOpacity(1);
    };
    // The guide frame's crop is centred on the frame; it is 333 to 405 of these pixels wide and 347 to 442 high
    // on phone screens from 375 x 667 to 414 x 896 points.
    const QPointF middle(frameSize.width() / 2.0, frameSize.height() / 2.0);
    switch (which) {
    case Scene::Fill:
        // The face's box covers about half of any crop: close enough.
        person(middle, 260);
        break;
    case Scene::Small:
        // A tenth of the crop: too far away.
        person(middle, 110);
        break;
    case Scene::Two:
        // Two people side by side, their heads apart and both faces' boxes within the crop.
        person(middle + QPointF(85, 0), 130, twoPeopleLight);
        person(middle + QPointF(-85, 0), 130, twoPeopleLight);
        break;
    case Scene::Covered:
        person(middle, 260);
        cloth(painter, middle + sway, 260 * breath);
        break;
    case Scene::Turning:
        // Widest to the left a quarter into the loop, to the right three quarters in.
        person(middle, 260, 1, turned(widestTurnDegrees * std::sin(phase) - portraitTurnDegrees));
        break;
    }
    return image;
}

} // namespace face_pictures

} // namespace ekyc
