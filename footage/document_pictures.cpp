#include "document_pictures.h"

#include "identity_checks/ai_service/models/stand_in_marker.h"
#include "identity_checks/utils/card_validation_class.h"
#include "machine_zone.h"
#include "specimen_card.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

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

struct Field {
    QString label;
    QString value;
};

// Text wrapped to the width, from the top left; returns its bottom.
double paragraph(QPainter &painter, QPointF at, double width, const QString &line, const QFont &with,
                 const QColor &colour)
{
    painter.setFont(with);
    painter.setPen(colour);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const QRectF box = painter.boundingRect(QRectF(at, QSizeF(width, frameSize.height())), flags, line);
    painter.drawText(box, flags, line);
    return box.bottom();
}

// A value whose parts (an address's street, ward, district, city) overrun the width goes on at the next line after
// a comma, as a card prints an address, rather than between a part's words.
QString brokenAtCommas(const QString &value, const QFont &with, double width)
{
    const QFontMetricsF metrics(with);
    const QString comma = QStringLiteral(", ");
    QString broken;
    QString line;
    for (const QString &part : value.split(comma)) {
        const QString longer = line.isEmpty() ? part : line + comma + part;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            broken += line + QStringLiteral(",\n");
            line = part;
        } else {
            line = longer;
        }
    }
    return broken + line;
}

// Fields one under the other, each a small light label over its larger dark value, wrapped to the width; returns
// where the next one would start.
double column(QPainter &painter, QPointF at, double width, const QList<Field> &fields, const Palette &colours)
{
    const QFont valueFont = font(18, QFont::DemiBold);
    for (const auto &[label, value] : fields) {
        const double labelEnd = paragraph(painter, at, width, label, font(13), colours.ink.lighter(220));
        at.setY(paragraph(painter, QPointF(at.x(), labelEnd), width, brokenAtCommas(value, valueFont, width), valueFont,
                          colours.ink) +
                8);
    }
    return at.y();
}

// The lines of a machine-readable zone on a lighter band at the bottom of the document.
void machineZone(QPainter &painter, const QRectF &document, const QStringList &lines, int pixels,
                 const Palette &colours)
{
    const double line = pixels * 1.3;
    const QRectF band(document.left(), document.bottom() - line * lines.size() - 22, document.width(),
                      line * lines.size() + 22);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.light);
    painter.drawRect(band);
    for (int i = 0; i < lines.size(); ++i)
        text(painter, band.topLeft() + QPointF(24, 10 + pixels + i * line), lines[i], font(pixels, QFont::Normal, true),
             colours.ink);
}

// The outcome's code patch, printed on the document where every screen's crop holds it.
void codePatch(QPainter &painter, CardValidationClass outcome, QPointF centre)
{
    painter.setClipping(false);
    stand_in_design::paintMarker(painter, int(outcome), designCrop, centre);
}

QString utf8(const char *line)
{
    return QString::fromUtf8(line);
}

QDate day(const char *line)
{
    return QDate::fromString(utf8(line), QStringLiteral("dd/MM/yyyy"));
}

// The card's holder as the machine-readable zones write them: a Vietnamese name's first word is the surname.
machine_zone::Holder holder()
{
    const QString name = utf8(specimen_card::fullName);
    const qsizetype space = name.indexOf(u' ');
    return {name.left(space), name.mid(space + 1), day(specimen_card::dateOfBirth),
            utf8(specimen_card::sex) == u"Nữ" ? u'F' : u'M', QStringLiteral("VNM")};
}

// An identity card's shape (85.6 x 54 mm), covering the guide frame's crops with room for every line.
const QRectF cardArea(320, 110, 640, 404);

} // namespace

QImage idCardFront()
{
    const Palette &colours = cardPalette;
    QImage image = table();
    QPainter painter(&image);
    lay(painter, cardArea, colours);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.title);
    painter.drawRect(QRectF(cardArea.left(), cardArea.top(), cardArea.width(), 54));
    text(painter, cardArea.topLeft() + QPointF(24, 36), QStringLiteral("CĂN CƯỚC CÔNG DÂN · THẺ MẪU"),
         font(22, QFont::Bold), colours.light);
    const QRectF photo(cardArea.left() + 24, cardArea.top() + 76, 140, 176);
    portrait(painter, photo, colours);
    // Beside the patch, where the review's crop shows them: the number, the name and the date of birth.
    const double right = cardArea.right() - 24;
    const QPointF beside(632, cardArea.top() + 78);
    const double sexAndNationality =
        column(painter, beside, right - beside.x(),
               {{QStringLiteral("Số / No."), utf8(specimen_card::idNumber)},
                {QStringLiteral("Họ và tên / Full name"), utf8(specimen_card::fullName)},
                {QStringLiteral("Ngày sinh / Date of birth"), utf8(specimen_card::dateOfBirth)}},
               colours);
    const double besideEnd =
        std::max(column(painter, QPointF(beside.x(), sexAndNationality), 120,
                        {{QStringLiteral("Giới tính / Sex"), utf8(specimen_card::sex)}}, colours),
                 column(painter, QPointF(beside.x() + 130, sexAndNationality), right - beside.x() - 130,
                        {{QStringLiteral("Quốc tịch / Nationality"), utf8(specimen_card::nationality)}}, colours));
    // Under the photo, its label in two lines, as a card prints it.
    column(painter, QPointF(photo.left(), photo.bottom() + 12), photo.width() - 20,
           {{QStringLiteral("Có giá trị đến / Date of expiry"), utf8(specimen_card::dateOfExpiry)}}, colours);
    // Under the patch, the places, which take the rest of the card's width.
    const QPointF under(photo.right() + 12, besideEnd);
    column(painter, under, right - under.x(),
           {{QStringLiteral("Quê quán / Place of origin"), utf8(specimen_card::placeOfOrigin)},
            {QStringLiteral("Nơi thường trú / Place of residence"), utf8(specimen_card::placeOfResidence)}},
           colours);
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
        const QRectF area(cardArea.left() + 24 + box * 136, cardArea.top() + 24, 120, 144);
        painter.setPen(QPen(colours.dark, 2));
        painter.setBrush(colours.light);
        painter.drawRect(area);
        painter.setPen(QPen(colours.ink.lighter(260), 2));
        painter.setBrush(Qt::NoBrush);
        for (int ring = 1; ring <= 5; ++ring)
            painter.drawEllipse(area.center(), ring * 9.0, ring * 11.0);
    }
    const double right = cardArea.right() - 24;
    // Over the patch, low enough for the review's crop to show the date of issue whole.
    const QPointF beside(640, cardArea.top() + 66);
    column(painter, beside, right - beside.x(),
           {{QStringLiteral("Đặc điểm nhận dạng / Personal identification"), QStringLiteral("Nốt ruồi mẫu")},
            {QStringLiteral("Ngày cấp / Date of issue"), utf8(specimen_card::dateOfIssue)}},
           colours);
    column(painter, QPointF(cardArea.left() + 24, cardArea.top() + 190), 290,
           {{QStringLiteral("Nơi cấp / Place of issue"), utf8(specimen_card::issuedBy)}}, colours);
    const QString number = utf8(specimen_card::idNumber);
    // The zone's document number is the card number's last nine digits; the whole number follows it.
    machineZone(painter, cardArea,
                machine_zone::card({QStringLiteral("ID"), QStringLiteral("VNM"), number.right(9),
                                    day(specimen_card::dateOfExpiry), number},
                                   holder()),
                22, colours);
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
    const QString number = QStringLiteral("C0000000");
    const QDate expiry(2031, 1, 1);
    column(painter, page.topLeft() + QPointF(190, 66), page.width() - 218,
           {{QStringLiteral("Họ và tên / Full name"), utf8(specimen_card::fullName)},
            {QStringLiteral("Ngày sinh / Date of birth"), utf8(specimen_card::dateOfBirth)},
            {QStringLiteral("Số hộ chiếu / Passport No."), number},
            {QStringLiteral("Ngày hết hạn / Date of expiry"), expiry.toString(QStringLiteral("dd/MM/yyyy"))}},
           colours);
    // No patch: a document without one is what the classifier calls a passport, valid on either screen. The holder's
    // card number is the zone's personal number.
    machineZone(
        painter, page,
        machine_zone::passport(
            {QStringLiteral("P<"), QStringLiteral("VNM"), number, expiry, utf8(specimen_card::idNumber)}, holder()),
        19, colours);
    return image;
}

} // namespace document_pictures

} // namespace ekyc
