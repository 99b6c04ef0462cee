#include "machine_zone.h"

namespace ekyc {

namespace machine_zone {

namespace {

constexpr QChar filler = u'<';

bool isLatin(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The weighted sum (7, 3, 1 in turn) of a field's values, modulo 10: digits count as themselves, A to Z as 10 to
// 35, the filler as 0.
int checkDigit(QStringView field)
{
    constexpr int weights[] = {7, 3, 1};
    int sum = 0;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        const int value = !isLatin(c) ? 0 : c.isDigit() ? c.digitValue() : c.unicode() - u'A' + 10;
        sum += value * weights[i % 3];
    }
    return sum % 10;
}

// The text cut or filled to the field's width.
QString field(const QString &text, int width)
{
    return text.left(width).leftJustified(width, filler);
}

QString checked(const QString &text, int width)
{
    const QString written = field(text, width);
    return written + QString::number(checkDigit(written));
}

QString date(const QDate &day)
{
    return day.toString(QStringLiteral("yyMMdd"));
}

// A text as the zone writes it: capitals without marks (Đ as D), every other character the filler.
QString latin(QStringView text)
{
    QString written;
    for (const QChar c : text.toString().normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // Đ has no decomposition: its stroke is not a mark.
        const QChar upper = c == u'đ' || c == u'Đ' ? QChar(u'D') : c.toUpper();
        written += isLatin(upper) ? upper : filler;
    }
    return written;
}

QString name(const Holder &holder, int width)
{
    return field(latin(holder.surname) + QString(2, filler) + latin(holder.givenNames), width);
}

} // namespace

QStringList card(const Document &document, const Holder &holder)
{
    const QString upper =
        document.type + document.issuer + checked(document.number, 9) + field(document.optionalData, 15);
    QString middle = checked(date(holder.dateOfBirth), 6) + holder.sex + checked(date(document.dateOfExpiry), 6) +
                     field(holder.nationality, 3) + field({}, 11);
    middle += QString::number(checkDigit(upper.mid(5) + middle.mid(0, 7) + middle.mid(8, 7) + middle.mid(18, 11)));
    return {upper, middle, name(holder, 30)};
}

QStringList passport(const Document &document, const Holder &holder)
{
    QString lower = checked(document.number, 9) + field(holder.nationality, 3) + checked(date(holder.dateOfBirth), 6) +
                    holder.sex + checked(date(document.dateOfExpiry), 6) + checked(document.optionalData, 14);
    lower += QString::number(checkDigit(lower.mid(0, 10) + lower.mid(13, 7) + lower.mid(21, 22)));
    return {document.type + document.issuer + name(holder, 39), lower};
}

} // namespace machine_zone

} // namespace ekyc
