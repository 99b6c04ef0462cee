#pragma once

#include "camera/camera_service.h"

#include <QObject>

#include <QCoroTask>

// The cameras of one run of the module, listed once in the background: listing them loads the
// platform's multimedia back end, which the first screen does not need. Its state changes only
// through start() and provide(), and `finished` follows the one change.
class CameraListing : public QObject {
    Q_OBJECT

public:
    explicit CameraListing(CameraService &service, QObject *parent = nullptr);

    // Begins the listing unless it has begun or the cameras were provided.
    void start();
    // The host listed the cameras itself: they are the list, and the service is never asked.
    void provide(QList<CameraDescriptor> cameras);

    bool isFinished() const { return m_finished; }
    // Empty until finished, and after a listing that failed.
    const QList<CameraDescriptor> &cameras() const { return m_cameras; }
    // Starts the listing if need be; completes with the cameras once it has finished.
    QCoro::Task<QList<CameraDescriptor>> list();

Q_SIGNALS:
    void finished();

private:
    QCoro::Task<> run();
    void finish(QList<CameraDescriptor> cameras);

    CameraService &m_service;
    bool m_started = false;
    bool m_finished = false;
    QList<CameraDescriptor> m_cameras;
};
