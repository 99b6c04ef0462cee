#pragma once

#include <QColor>
#include <QObject>
#include <QString>

namespace ekyc {

// Short messages at the bottom of the screen. The colour alone tells the customer whether the
// message is an error, so the two kinds differ in nothing else.
class ToastHelper : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void showError(const QString &message) { Q_EMIT toastRequested(message, true); }
    void show(const QString &message) { Q_EMIT toastRequested(message, false); }

    Q_INVOKABLE static QColor background(bool isError)
    {
        return isError ? QColor(0xE1, 0x07, 0x00, 0xB2) : QColor(0x00, 0x00, 0x00, 0xB2);
    }
    static constexpr int displaySeconds = 5;

Q_SIGNALS:
    void toastRequested(const QString &message, bool isError);
};

} // namespace ekyc
