#include "step_one/ekyc_step_one_notifier.h"

#include "apis/step_one_api.h"
#include "ekyc/key_value_store.h"
#include "foundation/logging.h"
#include "helpers/toast_helper.h"
#include "shell/dialog_service.h"
#include "shell/navigator.h"
#include "shell/routes.h"
#include "step_one/step_one_rules.h"

#include <stdexcept>

namespace ekyc {

namespace {

template <typename T> const T &required(const std::optional<T> &field, const char *name)
{
    if (!field)
        throw std::logic_error(std::string("EKycStepOneNotifier: ") + name + " read before it was set");
    return *field;
}

} // namespace

EKycStepOneNotifier::EKycStepOneNotifier(Dependencies dependencies, QObject *parent)
    : ChangeNotifier(parent), m_deps(dependencies)
{
}

const StepOneResponseModel &EKycStepOneNotifier::stepOneResponseModel() const
{
    return required(m_stepOneResponseModel, "stepOneResponseModel");
}

void EKycStepOneNotifier::setPhoneNumber(const QString &value)
{
    if (value.size() > StepOneRules::phoneNumberLength)
        return;
    m_session.setPhoneNumber(value);
    // Only a complete number takes the error away; shorter ones are stored quietly so the
    // field is not redrawn under the customer's typing.
    if (value.size() == StepOneRules::phoneNumberLength) {
        m_phoneNumberError.clear();
        notifyListeners();
    }
}

void EKycStepOneNotifier::setIdNumber(const QString &value)
{
    m_idNumberError.clear();
    if (value.size() > StepOneRules::maxIdNumberLength)
        return;
    m_session.setIdNumber(value);
    if (value.size() == StepOneRules::maxIdNumberLength) {
        m_idNumberError.clear();
        notifyListeners();
    }
}

void EKycStepOneNotifier::validatePhoneNumber()
{
    if (StepOneRules::isValidPhoneNumber(m_session.phoneNumber()))
        return;
    m_phoneNumberError = StepOneRules::phoneNumberError;
    notifyListeners();
}

void EKycStepOneNotifier::submit()
{
    onSubmit();
}

void EKycStepOneNotifier::setIsLoading(bool isLoading)
{
    m_isLoading = isLoading;
    notifyListeners();
}

void EKycStepOneNotifier::setSessionToConfirmed(const QString &sessionToConfirmed)
{
    m_session.setSessionToConfirmed(sessionToConfirmed);
    notifyListeners();
}

void EKycStepOneNotifier::setStepOneResponseModel(const StepOneResponseModel &model)
{
    m_stepOneResponseModel = model;
    notifyListeners();
}

QCoro::Task<> EKycStepOneNotifier::onSubmit()
{
    if (!StepOneRules::isValidPhoneNumber(m_session.phoneNumber())) {
        m_phoneNumberError = StepOneRules::phoneNumberError;
        notifyListeners();
        co_return;
    }
    if (!StepOneRules::isValidIdNumber(m_session.idNumber())) {
        m_idNumberError = StepOneRules::idNumberError;
        notifyListeners();
        co_return;
    }
    co_await callStepOne(false);
}

QCoro::Task<> EKycStepOneNotifier::callStepOne(bool changePhoneNumber)
{
    setIsLoading(true);
    try {
        // Two statements: GCC 12 miscompiles co_await inside a conditional expression.
        StepOneResponseModel answer;
        if (changePhoneNumber)
            answer = co_await m_deps.api.stepOneSubmitChangePhoneNumber(m_session.phoneNumber(), m_session.idNumber());
        else
            answer = co_await m_deps.api.stepOneSubmit(m_session.phoneNumber(), m_session.idNumber());
        if (answer.status == u"SUCCESS") {
            if (answer.code == u"LEAD-09" || answer.code == u"LEAD-01") {
                setStepOneResponseModel(answer);
                setSessionToConfirmed(answer.data.sessionToConfirmed);
                m_deps.navigator.open(Routes::otp(OtpType::StepOne, answer.code));
            } else if (answer.code == u"LEAD-02") {
                showExistingApplicationDialog(answer.data.phoneDB);
            } else if (!answer.data.jwt.isEmpty()) {
                setStepOneResponseModel(answer);
                setSessionToConfirmed(answer.data.sessionToConfirmed);
                m_deps.store.write(HostKeys::jwt, answer.data.jwt);
                m_deps.navigator.open(Routes::stepTwo(QString()));
            }
        } else {
            m_deps.toasts.showError(answer.message);
        }
    } catch (const std::exception &error) {
        // The endpoint has already told the customer; the screen stays as it is.
        qCDebug(lcStepOne) << "step one request failed:" << error.what();
    }
    setIsLoading(false);
}

void EKycStepOneNotifier::showExistingApplicationDialog(const QString &phoneDB)
{
    m_deps.dialogs.showAlert({QStringLiteral("alert_dialog_lead_02"),
                              QStringLiteral("Thông báo"),
                              {QStringLiteral("Quý khách đã có bản ghi trước đó với số điện thoại ") + phoneDB +
                               QStringLiteral(", quý khách có chắc muốn thay đổi số điện thoại không?")},
                              {{QStringLiteral("Sử dụng SĐT mới"), [this] { callStepOne(true); }},
                               {QStringLiteral("Tiếp tục sử dụng SĐT cũ"), {}}}});
}

} // namespace ekyc
