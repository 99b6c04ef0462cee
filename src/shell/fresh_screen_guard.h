#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QPointerEvent;
class QQuickWindow;

namespace ekyc {

// Keeps a tap meant for one screen off the screen it opens. The second tap of a double tap lands
// where the next screen now stands: on the capture button under the hub's "Bắt đầu", or beside the
// OTP boxes, taking the focus from the first one. Once the shown screen changes, a press inside
// `area` that comes within the double-tap interval of the last tap is dropped with everything up
// to its release. Times are the input events' own, so the rule holds however fast the next screen
// appeared.
class FreshScreenGuard : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(EKycFreshScreenGuard)
    // Where the guarded screens are shown; presses outside it belong to the host and pass.
    Q_PROPERTY(QQuickItem *area READ area WRITE setArea NOTIFY areaChanged)

public:
    explicit FreshScreenGuard(QObject *parent = nullptr);

    QQuickItem *area() const { return m_area; }
    void setArea(QQuickItem *area);

    // Another screen is now shown in the area.
    Q_INVOKABLE void screenShown();

Q_SIGNALS:
    void areaChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QQuickWindow *window);
    bool startsInArea(QPointerEvent &press) const;
    bool tooSoon(quint64 timestamp) const;

    QPointer<QQuickItem> m_area;
    QPointer<QQuickWindow> m_window;
    std::optional<quint64> m_lastTap;    // press or release, on the events' clock
    std::optional<quint64> m_shownAfter; // the last tap before the shown screen changed
    bool m_dropping = false;             // inside a dropped press, until its release
};

} // namespace ekyc
