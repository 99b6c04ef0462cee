#include "identity_checks/utils/worker_thread.h"

namespace ekyc {

WorkerThread::WorkerThread(const QString &name) : m_context(std::make_unique<QObject>())
{
    m_thread.setObjectName(name);
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

WorkerThread::~WorkerThread()
{
    m_thread.quit();
    m_thread.wait();
    // The thread has stopped, so its object can go from here; its unstarted jobs go with it.
}

void WorkerThread::post(std::function<void()> job)
{
    QMetaObject::invokeMethod(m_context.get(), std::move(job), Qt::QueuedConnection);
}

} // namespace ekyc
