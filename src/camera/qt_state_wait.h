#pragma once

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>

#include <functional>

namespace ekyc {

// Lets a coroutine wait for a condition on state that Qt Multimedia's signals change: the owner calls notify()
// after each change and every waiting coroutine checks its condition again. QCoro resumes a waiter from the event
// loop, so a waiter whose QtStateWait is destroyed before that is never resumed.
class QtStateWait : public QObject {
    Q_OBJECT

public:
    // Completes once done() holds, at once when it holds already.
    QCoro::Task<> until(std::function<bool()> done)
    {
        while (!done())
            co_await qCoro(this, &QtStateWait::changed);
    }

    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};

} // namespace ekyc
