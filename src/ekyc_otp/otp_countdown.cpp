#include "ekyc_otp/otp_countdown.h"

namespace ekyc {

using namespace std::chrono_literals;

OtpCountdown::OtpCountdown(QObject *parent) : QObject(parent) {}

void OtpCountdown::start(TimerSource &timers)
{
    m_timers = &timers;
    startTimer();
}

void OtpCountdown::pressResend()
{
    if (!m_resendEnabled)
        return;
    m_seconds = startSeconds;
    m_resendEnabled = false;
    Q_EMIT changed();
    startTimer();
    Q_EMIT resendAccepted();
}

void OtpCountdown::startTimer()
{
    // A fresh timer in place of the running one, so that at most one ticks per screen.
    if (m_timer)
        m_timer->cancel();
    m_timer = m_timers->createTimer(TimerSource::Kind::Repeating);
    m_timer->start(1s, [this] { tick(); });
}

void OtpCountdown::tick()
{
    if (m_seconds > 0)
        --m_seconds;
    if (m_seconds == 0) {
        m_resendEnabled = true;
        m_timer->cancel();
    }
    Q_EMIT changed();
}

} // namespace ekyc
