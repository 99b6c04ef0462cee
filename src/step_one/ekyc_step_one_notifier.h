#pragma once

#include "apis/models/response/step_one_response_model.h"
#include "foundation/change_notifier.h"
#include "step_one/onboarding_session.h"

#include <QCoroTask>

#include <optional>

namespace ekyc {

class StepOneApi;
class KeyValueStore;
class Navigator;
class DialogService;
class ToastHelper;

// The basic information step: the phone and ID numbers as typed, their error lines, the
// register answer that led on and the session the OTP confirms. Shared for the whole run, so
// the OTP screen and later steps read what this step stored.
class EKycStepOneNotifier : public ekyc::ChangeNotifier {
    Q_OBJECT
    // Phone number as typed, at most 10 characters.
    Q_PROPERTY(QString phoneNumber READ phoneNumber NOTIFY changed)
    // Error line of the phone field; empty means no error.
    Q_PROPERTY(QString phoneNumberError READ phoneNumberError NOTIFY changed)
    // ID document number as typed, at most 12 characters.
    Q_PROPERTY(QString idNumber READ idNumber NOTIFY changed)
    Q_PROPERTY(QString idNumberError READ idNumberError NOTIFY changed)
    // A register or update-phone request is running.
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    // The core system's phone number in the answer that opened the OTP screen; empty before.
    Q_PROPERTY(QString phoneT24 READ phoneT24 NOTIFY changed)

public:
    struct Dependencies {
        StepOneApi &api;
        KeyValueStore &store;
        Navigator &navigator;
        DialogService &dialogs;
        ToastHelper &toasts;
    };

    explicit EKycStepOneNotifier(Dependencies dependencies, QObject *parent = nullptr);

    QString phoneNumber() const { return m_session.phoneNumber(); }
    QString phoneNumberError() const { return m_phoneNumberError; }
    QString idNumber() const { return m_session.idNumber(); }
    QString idNumberError() const { return m_idNumberError; }
    bool isLoading() const { return m_isLoading; }
    QString phoneT24() const { return m_stepOneResponseModel ? m_stepOneResponseModel->data.phoneT24 : QString(); }

    // Set before they are read by the flow; reading one still unset is a programming error
    // and throws std::logic_error.
    const StepOneResponseModel &stepOneResponseModel() const;
    const QString &sessionToConfirmed() const { return m_session.sessionToConfirmed(); }
    // What the OTP confirmations and later steps send: the numbers as typed and the session.
    const OnboardingSession &session() const { return m_session; }

    Q_INVOKABLE void setPhoneNumber(const QString &value);
    Q_INVOKABLE void setIdNumber(const QString &value);
    Q_INVOKABLE void validatePhoneNumber();
    // The screen's "Tiếp tục": runs onSubmit without waiting for it.
    Q_INVOKABLE void submit();

    void setIsLoading(bool isLoading);
    void setSessionToConfirmed(const QString &sessionToConfirmed);
    void setStepOneResponseModel(const StepOneResponseModel &model);

    QCoro::Task<> onSubmit();
    QCoro::Task<> callStepOne(bool changePhoneNumber);

private:
    void showExistingApplicationDialog(const QString &phoneDB);

    Dependencies m_deps;
    OnboardingSession m_session;
    QString m_phoneNumberError;
    QString m_idNumberError;
    bool m_isLoading = false;
    std::optional<StepOneResponseModel> m_stepOneResponseModel;
};

} // namespace ekyc
