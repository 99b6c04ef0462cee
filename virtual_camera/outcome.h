#pragma once

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

// The one result a coroutine waits for, such as a camera's first frame or the end of a recording: it settles once,
// as a success or as a failure with its reason, and a wait that starts after it settled returns at once.
class Outcome : public QObject {
    Q_OBJECT

public:
    bool isSettled() const { return m_settled; }
    // The first call settles it; later ones change nothing.
    void succeed();
    void fail(const QString &reason);

    // Completes when settled; throws CameraError with the reason of a failure.
    QCoro::Task<> wait();

Q_SIGNALS:
    void settled();

private:
    void settle(std::optional<QString> failure);

    bool m_settled = false;
    std::optional<QString> m_failure;
};
