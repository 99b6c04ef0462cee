#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace ekyc {

// The machine-readable zone of an identity document (ICAO 9303): the holder's name in Latin capitals without
// marks, the dates as YYMMDD, each number and date followed by its check digit.
namespace machine_zone {

struct Holder {
    QString surname;    // "NGUYỄN": written NGUYEN
    QString givenNames; // "VĂN AN": written VAN<AN
    QDate dateOfBirth;
    QChar sex; // M, F, or < when unspecified
    QString nationality;
};

struct Document {
    QString type;   // two characters: "ID", "I<", "P<"
    QString issuer; // the issuing state, e.g. VNM
    QString number; // at most nine characters
    QDate dateOfExpiry;
    QString optionalData; // a card's after its number, a passport's personal number
};

// The three lines of 30 characters of a card (TD1).
QStringList card(const Document &document, const Holder &holder);

// The two lines of 44 characters of a passport (TD3).
QStringList passport(const Document &document, const Holder &holder);

} // namespace machine_zone

} // namespace ekyc
