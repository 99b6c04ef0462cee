#pragma once

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

namespace ekyc {

// A thread with its own event loop that runs posted jobs one after another, in order. Destroying
// it lets the running job finish, drops the jobs not yet started and joins the thread, so an
// owner that lives until the process ends still exits cleanly.
class WorkerThread {
public:
    explicit WorkerThread(const QString &name);
    ~WorkerThread();
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    void post(std::function<void()> job);

private:
    QThread m_thread;
    std::unique_ptr<QObject> m_context; // lives in m_thread; jobs run as its queued calls
};

// Runs a reply on the receiver's thread, through its event queue; dropped if the receiver is gone.
template <typename Reply> void replyTo(QObject *receiver, std::function<void(Reply)> handler, Reply reply)
{
    QMetaObject::invokeMethod(
        receiver, [handler = std::move(handler), reply = std::move(reply)]() mutable { handler(std::move(reply)); },
        Qt::QueuedConnection);
}

} // namespace ekyc
