#pragma once

#include "apis/step_four_api.h"

#include <QCoroTask>
#include <QObject>

#include <functional>

namespace ekyc {

class Navigator;

// The confirmation's last move: asks the service to send the final one-time password and opens
// the OTP screen that confirms it.
class FinalStep : public QObject {
    Q_OBJECT
    // The request is running.
    Q_PROPERTY(bool isLoadingRegisterOTP READ isLoadingRegisterOTP NOTIFY busyChanged)

public:
    FinalStep(std::function<StepFourApi()> makeApi, Navigator &navigator, QObject *parent = nullptr);

    bool isLoadingRegisterOTP() const { return m_isLoadingRegisterOTP; }

    // On acceptance opens the OTP screen on top. The busy flag ends with the request, also when
    // it fails.
    QCoro::Task<> registerOTPFinalStep();
    // The confirm button: ignored while the request runs.
    Q_INVOKABLE void confirmFinalStep();

Q_SIGNALS:
    void busyChanged();

private:
    std::function<StepFourApi()> m_makeApi;
    Navigator &m_navigator;
    bool m_isLoadingRegisterOTP = false;
};

} // namespace ekyc
