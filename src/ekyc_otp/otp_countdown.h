#pragma once

#include "foundation/timer_source.h"

#include <QObject>

#include <memory>

namespace ekyc {

// The OTP screen's countdown to the moment the customer may ask for a new OTP: 180 seconds
// from the screen's opening or from the last accepted resend press. One per screen; its timer
// ends with it.
class OtpCountdown : public QObject {
    Q_OBJECT
    // Seconds left, shown on the screen.
    Q_PROPERTY(int seconds READ seconds NOTIFY changed)
    Q_PROPERTY(bool isResendEnabled READ isResendEnabled NOTIFY changed)

public:
    static constexpr int startSeconds = 180;

    explicit OtpCountdown(QObject *parent = nullptr);

    // Starts counting on the clock of `timers`, which must outlive the countdown.
    void start(TimerSource &timers);

    int seconds() const { return m_seconds; }
    bool isResendEnabled() const { return m_resendEnabled; }

    // The resend control: ignored while resend is disabled; otherwise counts again from 180 and
    // reports the accepted press.
    Q_INVOKABLE void pressResend();

Q_SIGNALS:
    void changed();
    void resendAccepted();

private:
    void startTimer();
    void tick();

    TimerSource *m_timers = nullptr;
    std::unique_ptr<Timer> m_timer;
    int m_seconds = startSeconds;
    bool m_resendEnabled = false;
};

} // namespace ekyc
