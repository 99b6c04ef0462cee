#pragma once

#include <QByteArray>
#include <QString>

namespace ekyc {

// What every transport operation hands back: the answer as the service sent it. Callers decode
// the bytes themselves; text() is for display and logs.
struct HttpResponse {
    int statusCode = 0;
    QByteArray body;

    QString text() const { return QString::fromUtf8(body); }
};

} // namespace ekyc
