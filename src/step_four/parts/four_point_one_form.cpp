#include "step_four/parts/four_point_one_form.h"

#include "foundation/logging.h"
#include "helpers/toast_helper.h"
#include "shell/navigator.h"
#include "shell/routes.h"
#include "step_four/parts/answers.h"
#include "step_four/parts/place_fields.h"
#include "step_four/parts/place_level.h"
#include "step_four/parts/step_four_places.h"
#include "step_four/step_four_rules.h"
#include "utils/variant_list.h"

#include <array>
#include <utility>

namespace ekyc {

FourPointOneForm::FourPointOneForm(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(std::move(dependencies))
{
}

int FourPointOneForm::genderIndex() const
{
    if (!m_request)
        return -1;
    const QString &gender = m_request->gender;
    return gender == u"0" ? 0 : gender == u"1" ? 1 : -1;
}

int FourPointOneForm::usCitizenIndex() const
{
    if (!m_request)
        return -1;
    return m_request->isUSCitizen ? 1 : 0;
}

void FourPointOneForm::setUsePermantAddressAsCurrentAddress(bool use)
{
    m_usePermantAddressAsCurrentAddress = use;
    if (m_request)
        m_request->isUseCurAddress = use;
    redrawForm();
}

void FourPointOneForm::checkUsePermantAddressAsCurrentAddress()
{
    setUsePermantAddressAsCurrentAddress(!m_usePermantAddressAsCurrentAddress);
}

void FourPointOneForm::setSelectedUsesIndex(int index)
{
    const QList<EKycDropDownButtonModel> &purposes = StepFourRules::purposes();
    if (index < 0 || index >= purposes.size())
        return;
    m_selectedUsesIndex = index;
    if (m_request)
        m_request->uses = purposes.at(index).value;
    redrawForm();
}

void FourPointOneForm::chooseGender(const QString &tag)
{
    if (m_request)
        m_request->gender = tag;
    redrawForm();
    FourPointOneErrors errors = m_errors;
    errors.errorGender = false;
    setErrors(errors);
}

void FourPointOneForm::chooseUSCitizen(const QString &tag)
{
    if (m_request)
        m_request->isUSCitizen = tag != u"false";
    redrawForm();
}

void FourPointOneForm::pickResidentialPlace(int level, const QString &code, const QString &name)
{
    if (!PlaceLevel::isPlaceLevel(level))
        return;
    // The lead too: the picker restores its boxes from it when it is made again.
    if (m_request && m_lead) {
        FourPointOneRequestModel &r = *m_request;
        LeadInfoResponseModel41::Data &lead = m_lead->data;
        const std::array<PlaceFields, 3> form{{{&r.residentialProvinceCode, &r.residentialProvince},
                                               {&r.residentialDistrictCode, &r.residentialDistrict},
                                               {&r.residentialWardCode, &r.residentialWard}}};
        const std::array<QString *, 3> leadCodes{&lead.residentialProvinceCode, &lead.residentialDistrictCode,
                                                 &lead.residentialWardCode};
        form[level].write(code, name);
        *leadCodes[level] = code;
    }
    redrawForm();
}

void FourPointOneForm::editResidentialAddress(const QString &text)
{
    if (m_request && m_lead)
        m_lead->data.residentialAddress = m_request->residentialAddress = text;
}

void FourPointOneForm::residentialAddressLostFocus()
{
    FourPointOneErrors errors = m_errors;
    errors.residentalFourPointOneAddressError = !m_request || m_request->residentialAddress.isEmpty();
    setErrors(errors);
}

void FourPointOneForm::pickCurrentPlace(int level, const QString &code, const QString &name)
{
    if (!PlaceLevel::isPlaceLevel(level))
        return;
    if (m_request) {
        FourPointOneRequestModel &r = *m_request;
        const std::array<PlaceFields, 3> form{{{&r.currentProvinceCode, &r.currentProvince},
                                               {&r.currentDistrictCode, &r.currentDistrict},
                                               {&r.currentWardCode, &r.currentWard}}};
        form[level].write(code, name);
    }
    redrawForm();
}

void FourPointOneForm::editCurrentAddress(const QString &text)
{
    if (m_request)
        m_request->currentAddress = text;
}

void FourPointOneForm::currentAddressLostFocus()
{
    FourPointOneErrors errors = m_errors;
    errors.currentFourPointOneAddressError = !m_request || m_request->currentAddress.isEmpty();
    setErrors(errors);
}

QCoro::Task<> FourPointOneForm::loadLeadInfo41()
{
    if (std::exchange(m_loadFailed, false))
        Q_EMIT loadFailedChanged();
    try {
        const LeadInfoResponseModel41 lead = co_await m_deps.makeApi().getLeadInfo41();
        m_lead = StepFourAnswer::granted(lead, "the 4.1 lead");
        mapLeadInfo41();
        co_await m_deps.places.load();
        m_isLoaded = true;
        redrawForm();
    } catch (const std::exception &error) {
        // The endpoint has told the customer; the screen keeps its placeholders and offers to
        // load again.
        qCDebug(lcStepFour) << "4.1 lead load failed:" << error.what();
        m_loadFailed = true;
        Q_EMIT loadFailedChanged();
    }
}

void FourPointOneForm::mapLeadInfo41()
{
    const LeadInfoResponseModel41::Data &d = m_lead->data;
    FourPointOneRequestModel r;
    r.gender = d.gender;
    r.isUSCitizen = false;
    r.residentialProvince = d.residentialProvince;
    r.residentialProvinceCode = d.residentialProvinceCode;
    r.residentialDistrict = d.residentialDistrict;
    r.residentialDistrictCode = d.residentialDistrictCode;
    r.residentialWard = d.residentialWard;
    r.residentialWardCode = d.residentialWardCode;
    r.residentialAddress = d.residentialAddress;
    // The switch is drawn from the form's flag, so the request follows it on every visit.
    r.isUseCurAddress = m_usePermantAddressAsCurrentAddress;
    r.currentProvince = d.currentProvince;
    r.currentDistrict = d.currentDistrict;
    r.currentWard = d.currentWard;
    r.currentProvinceCode = d.currentProvinceCode;
    r.currentDistrictCode = d.currentDistrictCode;
    r.currentWardCode = d.currentWardCode;
    r.currentAddress = d.currentAddress;
    // The drop-down shows the purpose that is sent: a known one moves it, a missing or unknown
    // one (a fresh lead has "", which the service refuses) takes the one it shows.
    const int index = StepFourRules::purposeIndex(d.uses);
    if (index >= 0) {
        r.uses = d.uses;
        m_selectedUsesIndex = index;
    } else {
        r.uses = StepFourRules::purposes().at(m_selectedUsesIndex).value;
    }
    m_request = std::move(r);
}

bool FourPointOneForm::validateFourPointOne()
{
    if (!m_request)
        return false;
    const FourPointOneRequestModel &r = *m_request;
    bool valid = true;
    if (r.gender.isEmpty()) {
        FourPointOneErrors errors = m_errors;
        errors.errorGender = true;
        setErrors(errors);
        valid = false;
    }
    if (!r.isUseCurAddress &&
        (r.currentProvinceCode.isEmpty() || r.currentDistrictCode.isEmpty() || r.currentWardCode.isEmpty()))
        valid = false;
    if (r.residentialProvinceCode.isEmpty() || r.residentialDistrictCode.isEmpty() || r.residentialWardCode.isEmpty())
        valid = false;
    return valid;
}

QCoro::Task<> FourPointOneForm::submitFourPointOne()
{
    if (!validateFourPointOne()) {
        m_deps.toasts.showError(QStringLiteral("Vui lòng nhập đầy đủ thông tin"));
        co_return;
    }
    FourPointOneRequestModel &r = *m_request;
    if (r.isUseCurAddress) {
        r.currentProvince = r.residentialProvince;
        r.currentProvinceCode = r.residentialProvinceCode;
        r.currentDistrict = r.residentialDistrict;
        r.currentDistrictCode = r.residentialDistrictCode;
        r.currentWard = r.residentialWard;
        r.currentWardCode = r.residentialWardCode;
        r.currentAddress = r.residentialAddress;
    }
    setIsLoading(true);
    bool accepted = false;
    try {
        const BaseResponseModel answer = co_await m_deps.makeApi().submitFourPointOne(r);
        accepted = answer.status == StepFourAnswer::success;
    } catch (const std::exception &error) {
        qCDebug(lcStepFour) << "4.1 submission failed:" << error.what();
    }
    if (accepted)
        m_deps.navigator.open(Routes::screen(Screen::Id::EKycStepFourPointTwo));
    // Also after a failed request, so that the button takes presses again.
    setIsLoading(false);
}

void FourPointOneForm::enterFourPointOne()
{
    loadLeadInfo41();
}

void FourPointOneForm::retryFourPointOne()
{
    if (m_loadFailed)
        loadLeadInfo41();
}

void FourPointOneForm::continueFourPointOne()
{
    if (!m_isLoading)
        submitFourPointOne();
}

void FourPointOneForm::setErrors(const FourPointOneErrors &errors)
{
    if (errors == m_errors)
        return;
    m_errors = errors;
    Q_EMIT errorsChanged();
}

void FourPointOneForm::setIsLoading(bool isLoading)
{
    m_isLoading = isLoading;
    Q_EMIT busyChanged();
}

void FourPointOneForm::redrawForm()
{
    Q_EMIT formChanged();
    ++m_revision;
    Q_EMIT revisionChanged();
}

QVariantMap FourPointOneForm::fourPointOneRequestItem() const
{
    return StepFourAnswer::toMap(opt(m_request));
}

QVariantMap FourPointOneForm::leadInfo41Item() const
{
    return m_lead ? StepFourAnswer::toMap(&m_lead->data) : QVariantMap();
}

QVariantList FourPointOneForm::genderItems() const
{
    return toVariantList(StepFourRules::genders());
}

QVariantList FourPointOneForm::usCitizenAnswerItems() const
{
    return toVariantList(StepFourRules::usCitizenAnswers());
}

QVariantList FourPointOneForm::purposeItems() const
{
    return toVariantList(StepFourRules::purposes());
}

} // namespace ekyc
