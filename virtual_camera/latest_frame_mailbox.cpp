#include "virtual_camera/latest_frame_mailbox.h"

namespace ekyc {

void LatestFrameMailbox::offer(CameraFrame frame)
{
    bool queueDelivery = false;
    {
        const std::lock_guard lock(m_mutex);
        m_waiting = std::move(frame);
        ++m_offered;
        queueDelivery = !m_deliveryQueued;
        m_deliveryQueued = true;
    }
    if (queueDelivery)
        QMetaObject::invokeMethod(this, &LatestFrameMailbox::deliver, Qt::QueuedConnection);
}

void LatestFrameMailbox::clear()
{
    const std::lock_guard lock(m_mutex);
    m_waiting.reset();
}

void LatestFrameMailbox::deliver()
{
    std::optional<CameraFrame> frame;
    {
        const std::lock_guard lock(m_mutex);
        frame.swap(m_waiting);
        m_deliveryQueued = false;
        if (frame)
            ++m_delivered;
    }
    if (!frame)
        return;
    Q_EMIT frameReady(*frame);
}

} // namespace ekyc
