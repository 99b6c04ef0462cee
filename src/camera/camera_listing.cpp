#include "camera/camera_listing.h"

#include "shell/logging.h"

#include <QCoroSignal>
#include <QPointer>

CameraListing::CameraListing(CameraService &service, QObject *parent) : QObject(parent), m_service(service) {}

void CameraListing::start()
{
    if (m_started)
        return;
    m_started = true;
    run();
}

void CameraListing::provide(QList<CameraDescriptor> cameras)
{
    if (m_finished)
        return;
    m_started = true;
    finish(std::move(cameras));
}

QCoro::Task<QList<CameraDescriptor>> CameraListing::list()
{
    start();
    if (!m_finished)
        co_await qCoro(this, &CameraListing::finished);
    co_return QList<CameraDescriptor>(m_cameras);
}

QCoro::Task<> CameraListing::run()
{
    const QPointer<CameraListing> self(this);
    QList<CameraDescriptor> cameras;
    try {
        cameras = co_await listCamerasAtStartUp(m_service);
    } catch (const std::exception &error) {
        // Nothing is left to end at this point: the flow goes on as on a device without cameras.
        qCCritical(lcCamera) << "the cameras could not be listed:" << error.what();
    }
    if (self)
        finish(std::move(cameras));
}

void CameraListing::finish(QList<CameraDescriptor> cameras)
{
    if (m_finished)
        return;
    m_cameras = std::move(cameras);
    m_finished = true;
    Q_EMIT finished();
}
