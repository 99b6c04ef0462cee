#include "face_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace face_pictures {

namespace {

struct Person {
    QPointF centre; // of the face, in frame pixels
    double scale;   // 1: a face that fills the oval
    double turn;    // -1 (to the left of the picture) to 1
    int lit;        // the brightness of the lit middle
    QRectF litArea; // in frame pixels; the light stays where it is as the head turns
};

// The lit middle of a face of this scale centred there.
QRectF litMiddle(QPointF centre, double scale)
{
    const QSizeF size(110 * scale, 136 * scale);
    return QRectF(centre + QPointF(-size.width() / 2, 6 * scale - size.height() / 2), size);
}

const QColor skin(150, 118, 98);
const QColor skinLit(210, 190, 176);

// A dark room: the detector's cells of ground stay far below its threshold.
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

// Paints in a person's face coordinates (at scale 1 the face is 164 x 220 pixels around the origin) while it lives.
class FaceSpace {
public:
    FaceSpace(QPainter &painter, const Person &person) : m_painter(painter)
    {
        painter.save();
        painter.translate(person.centre);
        painter.scale(person.scale, person.scale);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
    }
    ~FaceSpace() { m_painter.restore(); }
    FaceSpace(const FaceSpace &) = delete;
    FaceSpace &operator=(const FaceSpace &) = delete;

private:
    QPainter &m_painter;
};

void head(QPainter &painter, const Person &person)
{
    const FaceSpace space(painter, person);
    const double t = person.turn;
    QPainterPath shoulders;
    shoulders.moveTo(-230, 520);
    shoulders.cubicTo(-220, 230, -120, 190, 0, 190);
    shoulders.cubicTo(120, 190, 220, 230, 230, 520);
    shoulders.closeSubpath();
    painter.setBrush(QColor(34, 38, 52));
    painter.drawPath(shoulders);
    painter.setBrush(QColor(96, 74, 62)); // the neck, in the chin's shadow
    painter.drawRect(QRectF(-36 + t * 4, 90, 72, 110));
    painter.setBrush(QColor(30, 22, 18)); // hair, behind the head
    painter.drawEllipse(QPointF(t * -10, -30), 98, 124);
    painter.setBrush(skin);
    painter.drawEllipse(QPointF(-92 + t * 16, 4), 12, 24); // ears, the far one hidden as the head turns
    painter.drawEllipse(QPointF(92 + t * 16, 4), 12, 24);
    painter.drawEllipse(QPointF(t * -6, 0), 82, 110);
}

void light(QPainter &painter, const Person &person)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF &lit = person.litArea;
    painter.setBrush(skinLit);
    painter.drawEllipse(lit.adjusted(-lit.width() / 16, -lit.height() / 16, lit.width() / 16, lit.height() / 16));
    painter.setBrush(QColor(person.lit, person.lit - 6, person.lit - 12));
    painter.drawEllipse(lit);
    painter.restore();
}

// The features move with the turn, the nearer ones more.
void features(QPainter &painter, const Person &person)
{
    const FaceSpace space(painter, person);
    const double t = person.turn;
    painter.setPen(QPen(QColor(60, 44, 36), 6, Qt::SolidLine, Qt::RoundCap));
    for (int side : {-1, 1}) {
        const double x = side * 34 + t * 14;
        painter.drawLine(QPointF(x - 14, -54), QPointF(x + 14, -56));
    }
    painter.setPen(Qt::NoPen);
    for (int side : {-1, 1}) {
        const QPointF eye(side * 34 + t * 14, -30);
        painter.setBrush(QColor(238, 236, 232));
        painter.drawEllipse(eye, 13, 6);
        painter.setBrush(QColor(50, 34, 26));
        painter.drawEllipse(eye + QPointF(t * 5, 0), 4.5, 4.5);
    }
    painter.setPen(QPen(QColor(190, 160, 140), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(t * 18, -14), QPointF(t * 24 + 4, 20));
    painter.drawLine(QPointF(t * 24 - 8, 24), QPointF(t * 24 + 8, 24));
    painter.setPen(QPen(QColor(150, 70, 66), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRectF(t * 14 - 22, 50, 44, 16), 200 * 16, 140 * 16);
}

void draw(QPainter &painter, const Person &person)
{
    head(painter, person);
    light(painter, person);
    features(painter, person);
}

// A khaki cloth over the mouth and chin and down the chest: the crop's mean turns olive while the lit forehead
// and eyes still make the one face.
void cloth(QPainter &painter, const QPointF &face)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QPainterPath drape;
    drape.moveTo(face + QPointF(-300, 90));
    drape.cubicTo(face + QPointF(-150, 44), face + QPointF(150, 44), face + QPointF(300, 90));
    drape.lineTo(face.x() + 360, frameSize.height());
    drape.lineTo(face.x() - 360, frameSize.height());
    drape.closeSubpath();
    painter.setBrush(QColor(150, 140, 40));
    painter.drawPath(drape);
    painter.setPen(QPen(QColor(128, 120, 34), 5));
    for (int fold = -2; fold <= 2; ++fold)
        painter.drawLine(face + QPointF(fold * 70, 90), face + QPointF(fold * 110, 370));
    painter.setPen(QPen(QColor(170, 158, 52), 3));
    for (int fold = -2; fold < 2; ++fold)
        painter.drawLine(face + QPointF(fold * 70 + 35, 84), face + QPointF(fold * 110 + 55, 370));
    painter.restore();
}

} // namespace

QImage scene(Scene which, double seconds)
{
    QImage image(frameSize, QImage::Format_RGB32);
    QPainter painter(&image);
    room(painter);
    // Slightly to the left and right once per loop.
    const double turn = 0.6 * std::sin(2 * std::numbers::pi * seconds / loopSeconds);
    const QPointF middle(640, 350);
    switch (which) {
    case Scene::Fill:
        // Lit over about two and a half of the detector's coarse cells of the guide-frame crop (on a 375 x 812
        // point screen), so that one of them is always lit whole and its neighbours' boxes are suppressed by its
        // own, and over a tenth of the crop, so that the crop's mean colour stays nearest black.
        draw(painter, {middle, 1.0, turn, 250, litMiddle(middle, 1.0)});
        break;
    case Scene::Small: {
        // The crop is centred on the frame on every screen, so the middle of the detector's input is a corner of
        // four of its cells of either size. Lit there, the face fills a quarter of each of four fine cells, enough
        // for them to fire, but too little of any coarse cell: a small box, as for a face far away.
        const QPointF frameMiddle(frameSize.width() / 2.0, frameSize.height() / 2.0);
        draw(painter,
             {frameMiddle - QPointF(0, 3), 0.45, turn, 250, QRectF(frameMiddle - QPointF(26, 31), QSizeF(52, 62))});
        break;
    }
    case Scene::Two: {
        // Each face is lit over exactly one fine cell of the whole frame's detection input (cells of 60 x 45
        // pixels here), three columns and two rows apart, so that their boxes overlap too little to be merged;
        // both stay within the guide frame. Lit a little differently, as faces that score exactly alike would be
        // taken for one.
        const QSizeF litSize(86, 66);
        const QPointF left(550, 337.5);
        const QPointF right(730, 427.5);
        draw(painter, {left - QPointF(0, 4), 0.72, turn, 250, QRectF(left - QPointF(43, 33), litSize)});
        draw(painter, {right - QPointF(0, 4), 0.72, -turn, 236, QRectF(right - QPointF(43, 33), litSize)});
        break;
    }
    case Scene::Covered:
        draw(painter, {middle, 1.0, turn, 250, litMiddle(middle, 1.0)});
        cloth(painter, middle);
        break;
    }
    return image;
}

} // namespace face_pictures
