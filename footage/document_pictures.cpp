#include "document_pictures.h"

#include "identity_checks/ai_service/models/stand_in_marker.h"
#include "identity_checks/utils/card_validation_class.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ekyc {

namespace document_pictures {

namespace {

// The colours of one document: its paper, a lighter and a darker shade of it for the guilloche and the panels,
// its ink and its title's ink.
struct Palette {
    QColor paper;
    QColor light;
    QColor dark;
    QColor ink;
    QColor title;
};

const Palette cardPalette{QColor(222, 232, 236), QColor(240, 246, 248), QColor(176, 196, 206), QColor(24, 38, 72),
                          QColor(168, 32, 36)};
const Palette passportPalette{QColor(226, 234, 220), QColor(242, 246, 236), QColor(184, 200, 172), QColor(30, 40, 36),
                              QColor(40, 70, 120)};

// The guide frame's crops of the documents: 305 to 370 footage pixels wide and 183 to 246 high on screens from
// 375 x 667 to 414 x 896 points, all of them holding x 488 to 792 and y 227 to 352. A patch drawn for a 338 x 215
// crop has blocks within a sixth of every crop's sixteenth, which the classifier's taps, on the blocks' centres,
// allow for.
const QRectF designCrop(471, 183, 338, 215);

// The table the document lies on, and where the document lies: centred across, a little above the middle, where
// the guide frames of screens from 375 x 667 to 414 x 896 points fall.
QImage table()
{
    QImage image(frameSize, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient wood(0, 0, 0, frameSize.height());
    wood.setColorAt(0, QColor(46, 38, 32));
    wood.setColorAt(1, QColor(28, 24, 22));
    painter.fillRect(image.rect(), wood);
    painter.setPen(QPen(QColor(52, 44, 36), 2));
    for (int y = 18; y < frameSize.height(); y += 41)
        painter.drawLine(0, y, frameSize.width(), y + 9);
    return image;
}

QFont font(int pixels, QFont::Weight weight = QFont::Normal, bool monospace = false)
{
    QFont chosen(monospace ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("Inter"));
    if (monospace)
        chosen.setStyleHint(QFont::TypeWriter);
    chosen.setPixelSize(pixels);
    chosen.setWeight(weight);
    return chosen;
}

// The document's outline with its shadow on the table; the painter is left clipped to the document.
void lay(QPainter &painter, const QRectF &document, const Palette &colours)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(14, 12, 10, 150));
    painter.drawRoundedRect(document.translated(10, 14), 24, 24);
    QPainterPath outline;
    outline.addRoundedRect(document, 22, 22);
    painter.setBrush(colours.paper);
    painter.drawPath(outline);
    painter.setClipPath(outline);
    // A fine guilloche of lighter and darker waves.
    for (int i = 0; i < 14; ++i) {
        QPainterPath wave;
        const double y = document.top() + 20 + i * document.height() / 14;
        wave.moveTo(document.left(), y);
        for (double x = document.left(); x <= document.right(); x += 30)
            wave.quadTo(x + 15, y + (i % 2 ? 9 : -9), x + 30, y);
        painter.setPen(QPen(i % 2 ? colours.light : colours.dark, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(wave);
    }
    painter.setPen(QPen(colours.dark, 4));
    painter.drawPath(outline);
}

void text(QPainter &painter, const QPointF &at, const QString &line, const QFont &with, const QColor &colour)
{
    painter.setFont(with);
    painter.setPen(colour);
    painter.drawText(at, line);
}

// A portrait box: a lighter panel with a head and shoulders in a darker shade.
void portrait(QPainter &painter, const QRectF &box, const Palette &colours)
{
    painter.setPen(QPen(colours.dark, 2));
    painter.setBrush(colours.light);
    painter.drawRect(box);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.dark);
    const double w = box.width();
    painter.drawEllipse(QPointF(box.center().x(), box.top() + box.height() * 0.38), w * 0.22, w * 0.27);
    painter.drawChord(QRectF(box.left() + w * 0.12, box.top() + box.height() * 0.68, w * 0.76, box.height() * 0.6), 0,
                      180 * 16);
}

// Labelled rows of text, the labels small and light, the values larger and dark.
void rows(QPainter &painter, QPointF at, const QList<std::pair<QString, QString>> &fields, const Palette &colours)
{
    for (const auto &[label, value] : fields) {
        text(painter, at, label, font(15), colours.ink.lighter(220));
        text(painter, at + QPointF(0, 26), value, font(22, QFont::DemiBold), colours.ink);
        at += QPointF(0, 60);
    }
}

// Two lines of a machine-readable zone on a lighter band at the bottom of the document.
void machineZone(QPainter &painter, const QRectF &document, const QStringList &lines, const Palette &colours)
{
    const QRectF band(document.left(), document.bottom() - 86, document.width(), 86);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.light);
    painter.drawRect(band);
    for (int i = 0; i < lines.size(); ++i)
        text(painter, band.topLeft() + QPointF(24, 36 + i * 32), lines[i], font(23, QFont::Normal, true), colours.ink);
}

// The outcome's code patch, printed on the document where every screen's crop holds it.
void codePatch(QPainter &painter, CardValidationClass outcome, QPointF centre)
{
    painter.setClipping(false);
    stand_in_design::paintMarker(painter, int(outcome), designCrop, centre);
}

const QRectF cardArea(370, 140, 540, 340);

} // namespace

QImage idCardFront()
{
    const Palette &colours = cardPalette;
    QImage image = table();
    QPainter painter(&image);
    lay(painter, cardArea, colours);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.title);
    painter.drawRect(QRectF(cardArea.left(), cardArea.top(), cardArea.width(), 62));
    text(painter, cardArea.topLeft() + QPointF(26, 40), QStringLiteral("CĂN CƯỚC CÔNG DÂN · THẺ MẪU"),
         font(24, QFont::Bold), colours.light);
    portrait(painter, QRectF(cardArea.left() + 26, cardArea.top() + 86, 132, 168), colours);
    rows(painter, cardArea.topLeft() + QPointF(262, 100),
         {{QStringLiteral("Số / No."), QStringLiteral("000 000 000 000")},
          {QStringLiteral("Họ và tên / Full name"), QStringLiteral("NGUYỄN VĂN MẪU")},
          {QStringLiteral("Ngày sinh / Date of birth"), QStringLiteral("01/01/1990")},
          {QStringLiteral("Quê quán / Place of origin"), QStringLiteral("Hà Nội")}},
         colours);
    text(painter, cardArea.topLeft() + QPointF(26, 300), QStringLiteral("SPECIMEN"), font(30, QFont::Black),
         colours.dark);
    codePatch(painter, CardValidationClass::valid_front_CCCD, QPointF(575, 270));
    return image;
}

QImage idCardBack()
{
    const Palette &colours = cardPalette;
    QImage image = table();
    QPainter painter(&image);
    lay(painter, cardArea, colours);
    // Two fingerprint boxes with their ridges.
    for (int box = 0; box < 2; ++box) {
        const QRectF area(cardArea.left() + 26 + box * 124, cardArea.top() + 30, 108, 128);
        painter.setPen(QPen(colours.dark, 2));
        painter.setBrush(colours.light);
        painter.drawRect(area);
        painter.setPen(QPen(colours.ink.lighter(260), 2));
        painter.setBrush(Qt::NoBrush);
        for (int ring = 1; ring <= 5; ++ring)
            painter.drawEllipse(area.center(), ring * 8.0, ring * 10.0);
    }
    rows(painter, cardArea.topLeft() + QPointF(284, 46),
         {{QStringLiteral("Đặc điểm nhận dạng"), QStringLiteral("Nốt ruồi mẫu")},
          {QStringLiteral("Ngày cấp / Date of issue"), QStringLiteral("01/01/2021")}},
         colours);
    machineZone(painter, cardArea,
                {QStringLiteral("IDVNM0000000000<<<<<<<<<<<<<<"), QStringLiteral("MAU<<NGUYEN<VAN<<<<<<<<<<<<<")},
                colours);
    codePatch(painter, CardValidationClass::valid_back_CCCD, QPointF(700, 315));
    return image;
}

QImage passport()
{
    const Palette &colours = passportPalette;
    const QRectF page(360, 116, 560, 400);
    QImage image = table();
    QPainter painter(&image);
    lay(painter, page, colours);
    text(painter, page.topLeft() + QPointF(28, 44), QStringLiteral("HỘ CHIẾU / PASSPORT · MẪU"), font(24, QFont::Bold),
         colours.title);
    portrait(painter, QRectF(page.left() + 28, page.top() + 70, 136, 176), colours);
    rows(painter, page.topLeft() + QPointF(190, 84),
         {{QStringLiteral("Họ và tên / Full name"), QStringLiteral("NGUYỄN VĂN MẪU")},
          {QStringLiteral("Số hộ chiếu / Passport No."), QStringLiteral("C0000000")},
          {QStringLiteral("Ngày hết hạn / Date of expiry"), QStringLiteral("01/01/2031")}},
         colours);
    // No patch: a document without one is what the classifier calls a passport, valid on either screen.
    machineZone(
        painter, page,
        {QStringLiteral("P<VNMMAU<<NGUYEN<VAN<<<<<<<<<<<<<<"), QStringLiteral("C0000000<0VNM9001011M3101019<<<<")},
        colours);
    return image;
}

} // namespace document_pictures

} // namespace ekyc
