#include "camera/camera_listing.h"

#include "foundation/logging.h"

#include <QPointer>

#include <utility>

namespace ekyc {

// Waits in list() for the end of the listing. Not a queued signal: a queued call to a listing
// that is gone is dropped, and its waiter would stay suspended for good. It keeps nothing of its
// own: GCC 12 was seen to keep the awaiter of `co_return co_await` on the stack of the call that suspended,
// so the answer goes to a local of list(), which lives in the coroutine's frame.
class CameraListing::Arrival {
public:
    Arrival(std::vector<Waiter> &waiters, std::optional<QList<CameraDescriptor>> &answer)
        : m_waiters(waiters), m_answer(answer)
    {
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> coroutine) { m_waiters.push_back({coroutine, &m_answer}); }
    void await_resume() const noexcept {}

private:
    std::vector<Waiter> &m_waiters;
    std::optional<QList<CameraDescriptor>> &m_answer;
};

CameraListing::CameraListing(CameraService &service, QObject *parent) : QObject(parent), m_service(service) {}

CameraListing::~CameraListing()
{
    for (const Waiter &waiter : std::exchange(m_waiters, {}))
        waiter.coroutine.resume();
}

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

QCoro::Task<std::optional<QList<CameraDescriptor>>> CameraListing::list()
{
    start();
    if (m_finished)
        co_return m_cameras;
    std::optional<QList<CameraDescriptor>> answer;
    co_await Arrival(m_waiters, answer);
    co_return answer;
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
    // Every waiter holds its own copy before any runs on: one of them may end the listing.
    const std::vector<Waiter> waiters = std::exchange(m_waiters, {});
    for (const Waiter &waiter : waiters)
        *waiter.answer = m_cameras;
    Q_EMIT finished();
    for (const Waiter &waiter : waiters)
        waiter.coroutine.resume();
}

} // namespace ekyc
