#include "step_three/camera_screen_session.h"

#include "foundation/logging.h"

#include <QPointer>

namespace ekyc {

CameraScreenSession::CameraScreenSession(Dependencies dependencies, CameraListing &cameras, Options options,
                                         CameraHandle::FrameCallback onFrame, QObject *parent)
    : QObject(parent), _dependencies(dependencies), _cameras(cameras), _options(options), _onFrame(std::move(onFrame)),
      _access(_dependencies.permission)
{
    connect(&_dependencies.applicationState, &ApplicationState::activeChanged, this, &CameraScreenSession::followSight);
    connect(&_access, &CameraAccess::changed, this, &CameraScreenSession::changed);
    connect(&_access, &CameraAccess::granted, this, [this] { openEntry(_entryIndex); });
}

CameraScreenSession::~CameraScreenSession()
{
    leave();
}

std::optional<CameraDescriptor> CameraScreenSession::entry(int index) const
{
    const QList<CameraDescriptor> &cameras = _cameras.cameras();
    if (index >= 0 && index < cameras.size())
        return cameras.at(index);
    if (!cameras.isEmpty())
        return cameras.constFirst();
    return std::nullopt;
}

void CameraScreenSession::whenListed(std::function<void()> action)
{
    if (_cameras.isFinished()) {
        action();
        return;
    }
    connect(
        &_cameras, &CameraListing::finished, this,
        [this, action = std::move(action)] {
            if (!_left)
                action();
        },
        Qt::SingleShotConnection);
}

void CameraScreenSession::start(int index)
{
    _entryIndex = index;
    _access.request();
}

void CameraScreenSession::askPermission()
{
    if (_access.isRefused())
        _access.request();
}

QCoro::Task<> CameraScreenSession::openEntry(int index)
{
    if (!_cameras.isFinished()) {
        // A customer quicker than the listing waits for it rather than being told there is no camera.
        const QPointer<CameraScreenSession> self(this);
        const std::optional<QList<CameraDescriptor>> listed = co_await _cameras.list();
        if (!listed || !self || _left)
            co_return;
    }
    if (const auto camera = entry(index))
        co_await onNewCameraSelected(*camera);
}

QCoro::Task<> CameraScreenSession::onNewCameraSelected(CameraDescriptor descriptor)
{
    if (_left)
        co_return;
    disposeController();
    const quint64 generation = ++_generation;
    _controller = _dependencies.cameraService.open(descriptor, _options.preset, _options.enableAudio);
    connect(_controller.get(), &CameraHandle::changed, this, &CameraScreenSession::changed);
    Q_EMIT changed();
    // Plain pointers: the screen may go, or open another camera, while this one initialises.
    const QPointer<CameraScreenSession> self(this);
    CameraHandle *camera = _controller.get();
    bool initialised = false;
    try {
        co_await camera->initialize();
        initialised = true;
    } catch (const CameraError &error) {
        qCDebug(lcCamera).noquote() << QStringLiteral("Error initializing camera: ") + QString::fromUtf8(error.what());
    }
    if (!self || _left || generation != _generation)
        co_return;
    setCameraInitialized(initialised && camera->isInitialized());
    if (_isCameraInitialized && !isSeen()) {
        // Covered or sent to the background while it was getting ready.
        followSight();
        co_return;
    }
    if (_isCameraInitialized) {
        try {
            camera->startImageStream(_onFrame);
        } catch (const CameraError &error) {
            qCDebug(lcCamera).noquote() << QStringLiteral("Error initializing camera: ") +
                                               QString::fromUtf8(error.what());
            setCameraInitialized(false);
        }
    }
}

void CameraScreenSession::switchCamera()
{
    if (!_access.isGranted())
        return;
    setCameraInitialized(false);
    if (const auto camera = entry(_cameraToggle ? 0 : 1))
        onNewCameraSelected(*camera);
    _cameraToggle = !_cameraToggle;
    Q_EMIT changed();
}

void CameraScreenSession::leave()
{
    if (_left)
        return;
    _left = true;
    _access.close();
    ++_generation;
    disposeController();
}

void CameraScreenSession::setCovered(bool covered)
{
    if (covered == _covered)
        return;
    _covered = covered;
    followSight();
}

void CameraScreenSession::followSight()
{
    if (_left)
        return;
    if (!isSeen()) {
        if (_controller && _controller->isInitialized()) {
            _reopenOnReturn = _controller->description();
            disposeController();
            setCameraInitialized(false);
        }
        return;
    }
    if (const auto camera = std::exchange(_reopenOnReturn, std::nullopt))
        onNewCameraSelected(*camera);
}

void CameraScreenSession::setCameraInitialized(bool initialised)
{
    if (initialised == _isCameraInitialized)
        return;
    _isCameraInitialized = initialised;
    Q_EMIT changed();
}

void CameraScreenSession::disposeController()
{
    if (!_controller)
        return;
    _controller->disconnect(this);
    _controller->dispose();
    // Deleted later: the screen's preview and a pending initialisation may still hold it this turn.
    _controller.release()->deleteLater();
    ++_generation;
}

} // namespace ekyc
