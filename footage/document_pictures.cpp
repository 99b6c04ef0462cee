#include "document_pictures.h"

#include "identity_checks/ai_service/models/stand_in_design.h"
#include "identity_checks/utils/card_validation_class.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ekyc {

namespace document_pictures {

namespace {

// The shades of one document: t from -1 (darkest) to 1 (lightest) moves every channel within the half of the
// grid step around its code colour level, where that level stays the nearest one. The channels of a level of 0 or
// 255 stay clear of the ends too, so that chroma subsampling and the module's clamping leave the mean where it is.
class Shades {
public:
    explicit Shades(CardValidationClass outcome) : m_code(stand_in_design::codeColour(int(outcome))) {}

    QColor at(double t) const
    {
        return QColor(channel(m_code.red, t), channel(m_code.green, t), channel(m_code.blue, t));
    }

private:
    static int channel(int level, double t)
    {
        struct Span {
            int centre;
            int half;
        };
        const Span span = level == 0 ? Span{32, 22} : level == 128 ? Span{132, 48} : Span{225, 25};
        return int(span.centre + t * span.half);
    }

    stand_in_design::Rgb m_code;
};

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
void lay(QPainter &painter, const QRectF &document, const Shades &shades)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(14, 12, 10, 150));
    painter.drawRoundedRect(document.translated(10, 14), 24, 24);
    QPainterPath outline;
    outline.addRoundedRect(document, 22, 22);
    painter.setBrush(shades.at(0));
    painter.drawPath(outline);
    painter.setClipPath(outline);
    // A fine guilloche of lighter and darker waves, balanced so that it averages out.
    for (int i = 0; i < 14; ++i) {
        QPainterPath wave;
        const double y = document.top() + 20 + i * document.height() / 14;
        wave.moveTo(document.left(), y);
        for (double x = document.left(); x <= document.right(); x += 30)
            wave.quadTo(x + 15, y + (i % 2 ? 9 : -9), x + 30, y);
        painter.setPen(QPen(shades.at(i % 2 ? 0.35 : -0.35), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(wave);
    }
    painter.setPen(QPen(shades.at(-0.6), 4));
    painter.drawPath(outline);
}

void text(QPainter &painter, const QPointF &at, const QString &line, const QFont &with, const QColor &colour)
{
    painter.setFont(with);
    painter.setPen(colour);
    painter.drawText(at, line);
}

// A portrait box: a lighter panel with a head and shoulders in a darker shade.
void portrait(QPainter &painter, const QRectF &box, const Shades &shades)
{
    painter.setPen(QPen(shades.at(-0.5), 2));
    painter.setBrush(shades.at(0.7));
    painter.drawRect(box);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shades.at(-0.3));
    const double w = box.width();
    painter.drawEllipse(QPointF(box.center().x(), box.top() + box.height() * 0.38), w * 0.22, w * 0.27);
    painter.drawChord(QRectF(box.left() + w * 0.12, box.top() + box.height() * 0.68, w * 0.76, box.height() * 0.6), 0,
                      180 * 16);
}

// Labelled rows of text, the labels small and light, the values larger and dark.
void rows(QPainter &painter, QPointF at, const QList<std::pair<QString, QString>> &fields, const Shades &shades)
{
    for (const auto &[label, value] : fields) {
        text(painter, at, label, font(15), shades.at(-0.45));
        text(painter, at + QPointF(0, 26), value, font(22, QFont::DemiBold), shades.at(-0.9));
        at += QPointF(0, 60);
    }
}

// Two lines of a machine-readable zone on a lighter band at the bottom of the document.
void machineZone(QPainter &painter, const QRectF &document, const QStringList &lines, const Shades &shades)
{
    const QRectF band(document.left(), document.bottom() - 86, document.width(), 86);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shades.at(0.45));
    painter.drawRect(band);
    for (int i = 0; i < lines.size(); ++i)
        text(painter, band.topLeft() + QPointF(24, 36 + i * 32), lines[i], font(23, QFont::Normal, true),
             shades.at(-0.95));
}

const QRectF cardArea(370, 140, 540, 340);

} // namespace

QImage idCardFront()
{
    const Shades shades(CardValidationClass::valid_front_CCCD);
    QImage image = table();
    QPainter painter(&image);
    lay(painter, cardArea, shades);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shades.at(-0.55));
    painter.drawRect(QRectF(cardArea.left(), cardArea.top(), cardArea.width(), 62));
    text(painter, cardArea.topLeft() + QPointF(26, 40), QStringLiteral("CĂN CƯỚC CÔNG DÂN · THẺ MẪU"),
         font(24, QFont::Bold), shades.at(0.8));
    portrait(painter, QRectF(cardArea.left() + 26, cardArea.top() + 86, 132, 168), shades);
    rows(painter, cardArea.topLeft() + QPointF(186, 100),
         {{QStringLiteral("Số / No."), QStringLiteral("000 000 000 000")},
          {QStringLiteral("Họ và tên / Full name"), QStringLiteral("NGUYỄN VĂN MẪU")},
          {QStringLiteral("Ngày sinh / Date of birth"), QStringLiteral("01/01/1990")},
          {QStringLiteral("Quê quán / Place of origin"), QStringLiteral("Hà Nội")}},
         shades);
    text(painter, cardArea.topLeft() + QPointF(26, 300), QStringLiteral("SPECIMEN"), font(30, QFont::Black),
         shades.at(0.55));
    return image;
}

QImage idCardBack()
{
    const Shades shades(CardValidationClass::valid_back_CCCD);
    QImage image = table();
    QPainter painter(&image);
    lay(painter, cardArea, shades);
    // Two fingerprint boxes with their ridges.
    for (int box = 0; box < 2; ++box) {
        const QRectF area(cardArea.left() + 26 + box * 124, cardArea.top() + 30, 108, 128);
        painter.setPen(QPen(shades.at(-0.6), 2));
        painter.setBrush(shades.at(0.5));
        painter.drawRect(area);
        painter.setPen(QPen(shades.at(-0.4), 2));
        painter.setBrush(Qt::NoBrush);
        for (int ring = 1; ring <= 5; ++ring)
            painter.drawEllipse(area.center(), ring * 8.0, ring * 10.0);
    }
    rows(painter, cardArea.topLeft() + QPointF(284, 46),
         {{QStringLiteral("Đặc điểm nhận dạng"), QStringLiteral("Nốt ruồi mẫu")},
          {QStringLiteral("Ngày cấp / Date of issue"), QStringLiteral("01/01/2021")}},
         shades);
    machineZone(painter, cardArea,
                {QStringLiteral("IDVNM0000000000<<<<<<<<<<<<<<"), QStringLiteral("MAU<<NGUYEN<VAN<<<<<<<<<<<<<")},
                shades);
    return image;
}

QImage passport()
{
    const Shades shades(CardValidationClass::valid_PASSPORT);
    const QRectF page(360, 116, 560, 400);
    QImage image = table();
    QPainter painter(&image);
    lay(painter, page, shades);
    text(painter, page.topLeft() + QPointF(28, 44), QStringLiteral("HỘ CHIẾU / PASSPORT · MẪU"), font(24, QFont::Bold),
         shades.at(-0.8));
    portrait(painter, QRectF(page.left() + 28, page.top() + 70, 136, 176), shades);
    rows(painter, page.topLeft() + QPointF(190, 84),
         {{QStringLiteral("Họ và tên / Full name"), QStringLiteral("NGUYỄN VĂN MẪU")},
          {QStringLiteral("Số hộ chiếu / Passport No."), QStringLiteral("C0000000")},
          {QStringLiteral("Ngày hết hạn / Date of expiry"), QStringLiteral("01/01/2031")}},
         shades);
    machineZone(
        painter, page,
        {QStringLiteral("P<VNMMAU<<NGUYEN<VAN<<<<<<<<<<<<<<"), QStringLiteral("C0000000<0VNM9001011M3101019<<<<")},
        shades);
    return image;
}

} // namespace document_pictures

} // namespace ekyc
