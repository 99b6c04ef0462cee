#pragma once

#include "ekyc/camera_types.h"

#include <QObject>

#include <atomic>
#include <mutex>
#include <optional>

namespace ekyc {

// Hands frames from a producing thread to the thread that owns the mailbox, newest only: a frame offered while
// the one before has not been taken replaces it (that one is dropped), so at most one delivery ever waits in the
// owner's event queue, however long the owner is busy.
class LatestFrameMailbox : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // From any thread.
    void offer(CameraFrame frame);
    // Drops the frame waiting to be taken, if any; a delivery already queued then finds nothing.
    void clear();

    // Frames offered and frames delivered so far; the difference was dropped (or is waiting).
    quint64 offeredCount() const { return m_offered.load(); }
    quint64 deliveredCount() const { return m_delivered.load(); }

Q_SIGNALS:
    // On the owner's thread.
    void frameReady(const CameraFrame &frame);

private:
    void deliver();

    std::mutex m_mutex;
    std::optional<CameraFrame> m_waiting; // guarded
    bool m_deliveryQueued = false;        // guarded
    std::atomic<quint64> m_offered = 0;
    std::atomic<quint64> m_delivered = 0;
};

} // namespace ekyc
