#include "step_three/camera_screen_session.h"

#include <utility>

#include "foundation/logging.h"

#include <QPointer>

namespace ekyc {

CameraScreenSession::CameraScreenSession(Dependencies dependencies, CameraListing &cameras, Options options,
                                         CameraHandle::FrameCallback onFrame, QObject *parent)
    : QObject(parent), m_dependencies(dependencies), m_cameras(cameras), m_options(options),
      m_onFrame(std::move(onFrame)), m_access(m_dependencies.permission)
{
    connect(&m_dependencies.applicationState, &ApplicationState::activeChanged, this,
            &CameraScreenSession::followSight);
    connect(&m_access, &CameraAccess::changed, this, &CameraScreenSession::changed);
    connect(&m_access, &CameraAccess::granted, this, [this] { openEntry(m_entryIndex); });
    connect(this, &CameraScreenSession::changed, this, [this] {
        if (m_isCameraInitialized && std::exchange(m_checksReleased, false))
            Q_EMIT checksWanted();
    });
}

CameraScreenSession::~CameraScreenSession()
{
    leave();
}

std::optional<CameraDescriptor> CameraScreenSession::entry(int index) const
{
    const QList<CameraDescriptor> &cameras = m_cameras.cameras();
    if (index >= 0 && index < cameras.size())
        return cameras.at(index);
    if (!cameras.isEmpty())
        return cameras.constFirst();
    return std::nullopt;
}

void CameraScreenSession::whenListed(std::function<void()> action)
{
    if (m_cameras.isFinished()) {
        action();
        return;
    }
    connect(
        &m_cameras, &CameraListing::finished, this,
        [this, action = std::move(action)] {
            if (!m_left)
                action();
        },
        Qt::SingleShotConnection);
}

void CameraScreenSession::start(int index)
{
    m_entryIndex = index;
    m_access.request();
}

void CameraScreenSession::askPermission()
{
    if (m_access.isRefused())
        m_access.request();
}

QCoro::Task<> CameraScreenSession::openEntry(int index)
{
    if (!m_cameras.isFinished()) {
        // A customer quicker than the listing waits for it rather than being told there is no camera.
        const QPointer<CameraScreenSession> self(this);
        const std::optional<QList<CameraDescriptor>> listed = co_await m_cameras.list();
        if (!listed || !self || m_left)
            co_return;
    }
    if (const auto camera = entry(index))
        co_await onNewCameraSelected(*camera);
}

QCoro::Task<> CameraScreenSession::onNewCameraSelected(CameraDescriptor descriptor)
{
    if (m_left)
        co_return;
    disposeController();
    const quint64 generation = ++m_generation;
    m_controller = m_dependencies.cameraService.open(descriptor, m_options.preset, m_options.enableAudio);
    connect(m_controller.get(), &CameraHandle::changed, this, &CameraScreenSession::changed);
    Q_EMIT changed();
    // Plain pointers: the screen may go, or open another camera, while this one initialises.
    const QPointer<CameraScreenSession> self(this);
    CameraHandle *camera = m_controller.get();
    bool initialised = false;
    try {
        co_await camera->initialize();
        initialised = true;
    } catch (const CameraError &error) {
        qCDebug(lcCamera).noquote() << QStringLiteral("Error initializing camera: ") + QString::fromUtf8(error.what());
    }
    if (!self || m_left || generation != m_generation)
        co_return;
    setCameraInitialized(initialised && camera->isInitialized());
    if (m_isCameraInitialized && !isSeen()) {
        // Covered or sent to the background while it was getting ready.
        followSight();
        co_return;
    }
    if (m_isCameraInitialized) {
        try {
            camera->startImageStream(m_onFrame);
        } catch (const CameraError &error) {
            qCDebug(lcCamera).noquote() << QStringLiteral("Error initializing camera: ") +
                                               QString::fromUtf8(error.what());
            setCameraInitialized(false);
        }
    }
}

void CameraScreenSession::switchCamera()
{
    if (!m_access.isGranted())
        return;
    setCameraInitialized(false);
    if (const auto camera = entry(m_cameraToggle ? 0 : 1))
        onNewCameraSelected(*camera);
    m_cameraToggle = !m_cameraToggle;
    Q_EMIT changed();
}

void CameraScreenSession::leave()
{
    if (m_left)
        return;
    m_left = true;
    m_access.close();
    ++m_generation;
    disposeController();
}

void CameraScreenSession::setCovered(bool covered)
{
    if (covered == m_covered)
        return;
    m_covered = covered;
    followSight();
}

void CameraScreenSession::followSight()
{
    if (m_left)
        return;
    if (!isSeen()) {
        if (m_controller && m_controller->isInitialized()) {
            m_reopenOnReturn = m_controller->description();
            disposeController();
            setCameraInitialized(false);
        }
        return;
    }
    if (const auto camera = std::exchange(m_reopenOnReturn, std::nullopt))
        onNewCameraSelected(*camera);
}

void CameraScreenSession::setCameraInitialized(bool initialised)
{
    if (initialised == m_isCameraInitialized)
        return;
    m_isCameraInitialized = initialised;
    Q_EMIT changed();
}

void CameraScreenSession::disposeController()
{
    if (!m_controller)
        return;
    m_controller->disconnect(this);
    m_controller->dispose();
    // Deleted later: the screen's preview and a pending initialisation may still hold it this turn.
    m_controller.release()->deleteLater();
    ++m_generation;
}

} // namespace ekyc
