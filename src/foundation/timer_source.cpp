#include "foundation/timer_source.h"

#include <QTimer>

namespace ekyc {

namespace {

class QtTimer final : public Timer {
public:
    explicit QtTimer(bool repeating)
    {
        m_timer.setSingleShot(!repeating);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_onTimeout)
                m_onTimeout();
        });
    }

    void start(std::chrono::milliseconds interval, std::function<void()> onTimeout) override
    {
        m_onTimeout = std::move(onTimeout);
        m_timer.start(interval);
    }
    void cancel() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_onTimeout;
};

} // namespace

std::unique_ptr<Timer> QtTimerSource::createTimer(Kind kind)
{
    return std::make_unique<QtTimer>(kind == Kind::Repeating);
}

} // namespace ekyc
