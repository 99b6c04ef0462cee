#pragma once

#include "camera/camera_service.h"

#include <QObject>

#include <QCoroTask>

#include <coroutine>
#include <optional>
#include <vector>

namespace ekyc {

// The cameras of one run of the module, listed once in the background: listing them loads the
// platform's multimedia back end, which the first screen does not need. Its state changes only
// through start() and provide(), and `finished` follows the one change.
class CameraListing : public QObject {
    Q_OBJECT

public:
    explicit CameraListing(CameraService &service, QObject *parent = nullptr);
    // Whoever still waits in list() is told there will be no list.
    ~CameraListing() override;

    // Begins the listing unless it has begun or the cameras were provided.
    void start();
    // The host listed the cameras itself: they are the list, and the service is never asked.
    void provide(QList<CameraDescriptor> cameras);

    bool isFinished() const { return m_finished; }
    // Empty until finished, and after a listing that failed.
    const QList<CameraDescriptor> &cameras() const { return m_cameras; }
    // Starts the listing if need be; completes with the cameras once it has finished, or with nothing
    // when the listing goes first (the module closing): the caller must not touch the listing then.
    QCoro::Task<std::optional<QList<CameraDescriptor>>> list();

Q_SIGNALS:
    void finished();

private:
    // A coroutine suspended in list(), and where its answer goes.
    struct Waiter {
        std::coroutine_handle<> coroutine;
        std::optional<QList<CameraDescriptor>> *answer;
    };
    class Arrival;

    QCoro::Task<> run();
    void finish(QList<CameraDescriptor> cameras);

    CameraService &m_service;
    bool m_started = false;
    bool m_finished = false;
    QList<CameraDescriptor> m_cameras;
    std::vector<Waiter> m_waiters;
};

} // namespace ekyc
