#include "step_four/parts/four_point_two_form.h"

#include "foundation/logging.h"
#include "helpers/toast_helper.h"
#include "shell/dialog_service.h"
#include "shell/navigator.h"
#include "shell/routes.h"
#include "step_four/parts/answers.h"
#include "step_four/parts/card_offer.h"
#include "step_four/parts/place_fields.h"
#include "step_four/parts/place_level.h"
#include "step_four/parts/step_four_places.h"
#include "step_four/step_four_rules.h"
#include "utils/variant_list.h"

#include <array>
#include <utility>

namespace ekyc {

FourPointTwoForm::FourPointTwoForm(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(std::move(dependencies))
{
    connect(&m_deps.cards, &CardOffer::cardsChanged, this, [this] {
        takeFirstCardType();
        redrawForm();
    });
}

QString FourPointTwoForm::accountNumberText() const
{
    if (!m_isLoaded)
        return {};
    const LeadInfoResponseModel::Data &d = m_lead->data;
    return StepFourRules::accountNumberText(d.type, d.accountNumber);
}

QString FourPointTwoForm::openingFeeText() const
{
    if (!m_isLoaded)
        return {};
    const LeadInfoResponseModel::Data &d = m_lead->data;
    return StepFourRules::openingFeeText(d.onlineFeeAmount, d.feeCurrency);
}

int FourPointTwoForm::selectedQuestionIndex() const
{
    const int index = m_request ? StepFourRules::secretQuestionIndex(m_request->secretQuestion) : -1;
    return index >= 0 ? index : 0;
}

int FourPointTwoForm::selectedCardIndex() const
{
    if (!m_request)
        return -1;
    const QList<EKycCard> &cards = m_deps.cards.listCards();
    for (qsizetype i = 0; i < cards.size(); ++i) {
        if (cards.at(i).cardType == m_request->cardRegister)
            return int(i);
    }
    return -1;
}

void FourPointTwoForm::editUserName(const QString &text)
{
    if (m_request)
        m_request->userNameRegisterOrlune = text.trimmed();
}

void FourPointTwoForm::editEmail(const QString &text)
{
    if (m_request)
        m_request->emailRegisterOrlune = text.trimmed();
}

void FourPointTwoForm::chooseOpenPrimeCard(int position)
{
    const QList<EKycCard> &cards = m_deps.cards.listCards();
    if (m_request) {
        m_request->isRegisterCard = position == Yes;
        if (cards.size() == 1)
            m_request->cardRegister = position == Yes ? cards.constFirst().cardType : QString();
    }
    m_openPrimeCard = position;
    Q_EMIT choicesChanged();
    FourPointTwoErrors errors = m_errors;
    errors.errCardRegister.clear();
    setErrors(errors);
    Q_EMIT formChanged();
}

void FourPointTwoForm::chooseCard(int index)
{
    const QList<EKycCard> &cards = m_deps.cards.listCards();
    if (index < 0 || index >= cards.size())
        return;
    if (m_request)
        m_request->cardRegister = cards.at(index).cardType;
    redrawForm();
}

void FourPointTwoForm::chooseVirtualCard(int position)
{
    if (m_request)
        m_request->isRegisterCardVirtual = position == Yes;
    m_openVirtualCard = position;
    Q_EMIT choicesChanged();
    FourPointTwoErrors errors = m_errors;
    errors.errorVirtualCard.clear();
    setErrors(errors);
    Q_EMIT formChanged();
}

void FourPointTwoForm::chooseSecretQuestion(int index)
{
    const QList<EKycDropDownButtonModel> &questions = StepFourRules::secretQuestions();
    if (index < 0 || index >= questions.size())
        return;
    if (m_request)
        m_request->secretQuestion = questions.at(index).value;
    redrawForm();
}

void FourPointTwoForm::editAnswerQuestion(const QString &text)
{
    if (m_request)
        m_request->answerQuestion = text;
}

void FourPointTwoForm::chooseReceiveCardAt(int position)
{
    if (m_request)
        m_request->isReceiveAtHome = position == AtCurrentAddress;
    m_receiveCardAt = position;
    Q_EMIT choicesChanged();
    redrawForm();
}

void FourPointTwoForm::pickHomePlace(int level, const QString &code, const QString &name)
{
    if (!PlaceLevel::isPlaceLevel(level))
        return;
    if (m_request) {
        FourPointTwoRequestModel &r = *m_request;
        const std::array<PlaceFields, 3> form{{{&r.receiveAtHomeProvinceCode, &r.receiveAtHomeProvince},
                                               {&r.receiveAtHomeDistrictCode, &r.receiveAtHomeDistrict},
                                               {&r.receiveAtHomeWardsCode, &r.receiveAtHomeWards}}};
        form[level].write(code, name);
    }
    FourPointTwoErrors errors = m_errors;
    const std::array<bool *, 3> flags{&errors.isReceiveAtCurrentAddressProvinceError,
                                      &errors.isReceiveAtCurrentAddressDistrictError,
                                      &errors.isReceiveAtCurrentAddressWardError};
    *flags[level] = false;
    setErrors(errors);
    Q_EMIT formChanged();
}

void FourPointTwoForm::editHomeAddress(const QString &text)
{
    if (m_request)
        m_request->receiveAtHomeDetail = text;
}

void FourPointTwoForm::homeAddressLostFocus()
{
    FourPointTwoErrors errors = m_errors;
    errors.isReceiveAtCurrentAddressAddressError = !m_request || m_request->receiveAtHomeDetail.isEmpty();
    setErrors(errors);
}

void FourPointTwoForm::pickBranchPlace(int level, const QString &code, const QString &name, bool clearsBranch)
{
    if (m_request && (level == PlaceLevel::City || level == PlaceLevel::District)) {
        FourPointTwoRequestModel &r = *m_request;
        if (level == PlaceLevel::City) {
            r.receiveCardBranchProvince = name;
            r.receiveCardBranchProvinceCode = code;
        } else {
            r.receiveCardBranchDistrict = name;
            r.receiveCardBranchDistrictCode = code;
        }
        if (clearsBranch) {
            r.receiveCardBranchCode.clear();
            r.receiveCardBranchAddress.clear();
        }
    }
    redrawForm();
}

void FourPointTwoForm::pickBranch(const QString &code, const QString &address)
{
    if (m_request) {
        m_request->receiveCardBranchCode = code;
        m_request->receiveCardBranchAddress = address;
    }
    FourPointTwoErrors errors = m_errors;
    errors.errorReceiveCardBrannchCode = false;
    setErrors(errors);
    Q_EMIT formChanged();
}

void FourPointTwoForm::takeDaoCode(const QString &code)
{
    if (!m_request)
        return;
    m_request->daoCode = code;
    redrawForm();
}

QCoro::Task<> FourPointTwoForm::loadLeadInfo42()
{
    const LeadInfoResponseModel lead = co_await m_deps.makeApi().getLeadInfo42();
    m_lead = StepFourAnswer::granted(lead, "the 4.2 lead");
    mapLeadInfo42();
    m_shouldEnableUserNameRegisterOrlune = m_lead->data.isKMWUserNamelExist;
    redrawForm();
    co_await m_deps.places.load();
    m_isLoaded = true;
    redrawForm();
}

void FourPointTwoForm::mapLeadInfo42()
{
    const LeadInfoResponseModel::Data &d = m_lead->data;
    FourPointTwoRequestModel r;
    r.answerQuestion = d.answerQuestion;
    r.cardRegister = d.cardRegister;
    r.daoCode = d.daoCode;
    r.emailRegisterOrlune = d.emailRegisterOrlune;
    r.isReceiveAtHome = d.isReceiveAtHome;
    r.isRegisterCard = d.isRegisterCard;
    r.isRegisterCardVirtual = d.isRegisterCardVirtual;
    r.receiveCardBranchCode = d.receiveCardBranchCode;
    // As with the purpose: the question the drop-down shows is the one sent.
    r.secretQuestion = StepFourRules::secretQuestionIndex(d.secretQuestion) >= 0
                           ? d.secretQuestion
                           : StepFourRules::secretQuestions().constFirst().value;
    r.receiveCardBranchAddress = d.receiveCardBranchAddress;
    r.receiveCardBranchProvince = d.receiveCardBranchProvince;
    r.receiveCardBranchProvinceCode = d.receiveCardBranchProvinceCode;
    r.receiveCardBranchDistrict = d.receiveCardBranchDistrict;
    r.receiveCardBranchDistrictCode = d.receiveCardBranchDistrictCode;
    r.receiveCardBranchName = d.receiveCardBranchName;
    const bool permanent = d.isUseCurAddress;
    r.receiveAtHomeDetail = permanent ? d.residentialAddress : d.currentAddress;
    r.receiveAtHomeProvince = permanent ? d.residentialProvince : d.currentProvince;
    r.receiveAtHomeProvinceCode = permanent ? d.residentialProvinceCode : d.currentProvinceCode;
    r.receiveAtHomeDistrict = permanent ? d.residentialDistrict : d.currentDistrict;
    r.receiveAtHomeDistrictCode = permanent ? d.residentialDistrictCode : d.currentDistrictCode;
    r.receiveAtHomeWards = permanent ? d.residentialWard : d.currentWard;
    r.receiveAtHomeWardsCode = permanent ? d.residentialWardCode : d.currentWardCode;
    // A customer whose phone-based user name is not taken yet gets the phone number.
    r.userNameRegisterOrlune = d.isKMWUserNamelExist ? d.userNameRegisterOrlune : d.phone;
    m_request = std::move(r);
    takeFirstCardType();
}

void FourPointTwoForm::takeFirstCardType()
{
    // Applied by whichever answer comes second as well as by the first, so that the lead of this
    // visit and the list of this visit decide, not the order: a list kept from an earlier visit
    // is overruled when the new one arrives, and an empty offer leaves the lead's type.
    if (!m_request || !m_lead)
        return;
    const QList<EKycCard> &cards = m_deps.cards.listCards();
    m_request->cardRegister = cards.isEmpty() ? m_lead->data.cardRegister : cards.constFirst().cardType;
}

bool FourPointTwoForm::validateFourPointTwo()
{
    if (!m_request)
        return false;
    const FourPointTwoRequestModel &r = *m_request;
    FourPointTwoErrors errors = m_errors;
    bool valid = true;
    if (r.userNameRegisterOrlune.isEmpty()) {
        errors.errorUserName = QStringLiteral("Vui lòng nhập tên đăng nhập");
        valid = false;
    }
    errors.errorEmail = emailError();
    if (!errors.errorEmail.isEmpty())
        valid = false;
    if (r.isRegisterCard && m_deps.cards.listCards().size() > 1 && r.cardRegister.isEmpty()) {
        // Not waited for: the customer picks a card and presses continue again.
        m_deps.dialogs.showAlert({QStringLiteral("alert_dialog_choose_card"),
                                  QStringLiteral("Thông báo"),
                                  {QStringLiteral("Vui lòng chọn một loại thẻ")},
                                  {{QStringLiteral("Đồng ý"), {}}}});
        valid = false;
    }
    errors.errorUserName = StepFourRules::userNameError(r.userNameRegisterOrlune);
    if (!errors.errorUserName.isEmpty())
        valid = false;
    if (m_openPrimeCard == Unanswered) {
        errors.errCardRegister = QStringLiteral("Quý khách vui lòng lựa chọn mở thẻ hoặc không");
        valid = false;
    }
    if (m_openPrimeCard == Yes) {
        if (m_openVirtualCard == Unanswered) {
            errors.errorVirtualCard =
                QStringLiteral("Quý khách vui lòng lựa chọn mở thẻ phi vật lý (Thẻ ảo) hoặc không");
            valid = false;
        } else {
            errors.errCardRegister.clear();
        }
        if (r.answerQuestion.isEmpty()) {
            errors.errorAnswerQuestion = QStringLiteral("Vui lòng nhập câu trả lời");
            valid = false;
        } else {
            errors.errorAnswerQuestion.clear();
        }
        if (m_receiveCardAt == AtCurrentAddress) {
            const auto missing = [&valid](const QString &field, bool &flag) {
                if (field.isEmpty()) {
                    flag = true;
                    valid = false;
                }
            };
            missing(r.receiveAtHomeProvinceCode, errors.isReceiveAtCurrentAddressProvinceError);
            missing(r.receiveAtHomeDistrictCode, errors.isReceiveAtCurrentAddressDistrictError);
            missing(r.receiveAtHomeWardsCode, errors.isReceiveAtCurrentAddressWardError);
            missing(r.receiveAtHomeDetail, errors.isReceiveAtCurrentAddressAddressError);
        }
    }
    // A branch is needed with or without a card: it is where the account is served.
    errors.errorReceiveCardBrannchCode = r.receiveCardBranchCode.isEmpty();
    if (errors.errorReceiveCardBrannchCode)
        valid = false;
    setErrors(errors);
    if (!valid)
        m_deps.toasts.show(QStringLiteral("Vui lòng kiểm tra lại thông tin đã nhập"));
    return valid;
}

bool FourPointTwoForm::validateUsernameORLUNE()
{
    FourPointTwoErrors errors = m_errors;
    errors.errorUserName = StepFourRules::userNameError(m_request ? m_request->userNameRegisterOrlune : QString());
    setErrors(errors);
    return m_errors.errorUserName.isEmpty();
}

void FourPointTwoForm::validateEmail()
{
    FourPointTwoErrors errors = m_errors;
    errors.errorEmail = emailError();
    setErrors(errors);
}

QString FourPointTwoForm::emailError() const
{
    return StepFourRules::emailError(m_request ? m_request->emailRegisterOrlune : QString());
}

bool FourPointTwoForm::isEmailValid(const QString &email)
{
    return StepFourRules::isEmailValid(email);
}

QCoro::Task<> FourPointTwoForm::submitFourPointTwo()
{
    if (!validateFourPointTwo())
        co_return;
    // The form keeps the card choices for a customer who comes back; only the copy sent leaves
    // them out.
    FourPointTwoRequestModel copy = *m_request;
    // The delivery the screen marks and the validation checked, also when the customer kept the
    // one marked at first and the lead held the other.
    if (copy.isRegisterCard)
        copy.isReceiveAtHome = m_receiveCardAt == AtCurrentAddress;
    if (!copy.isRegisterCard) {
        copy.isRegisterCardVirtual = false;
        for (QString *field :
             {&copy.cardRegister, &copy.answerQuestion, &copy.receiveAtHomeDetail, &copy.receiveAtHomeDistrict,
              &copy.receiveAtHomeDistrictCode, &copy.receiveAtHomeProvince, &copy.receiveAtHomeProvinceCode,
              &copy.receiveAtHomeWards, &copy.receiveAtHomeWardsCode})
            field->clear();
    }
    setIsLoading(true);
    bool accepted = false;
    try {
        const BaseResponseModel answer = co_await m_deps.makeApi().submitFourPointTwo(std::move(copy));
        accepted = answer.status == StepFourAnswer::success;
    } catch (const std::exception &error) {
        qCDebug(lcStepFour) << "4.2 submission failed:" << error.what();
    }
    if (accepted)
        m_deps.navigator.open(Routes::screen(Screen::Id::EKycStepFourConfirm));
    setIsLoading(false);
}

QCoro::Task<> FourPointTwoForm::enterFourPointTwo()
{
    if (std::exchange(m_loadFailed, false))
        Q_EMIT loadFailedChanged();
    try {
        co_await loadLeadInfo42();
    } catch (const std::exception &error) {
        // The endpoint has told the customer; the screen keeps its placeholders and offers to
        // load again.
        qCDebug(lcStepFour) << "4.2 lead load failed:" << error.what();
        m_loadFailed = true;
        Q_EMIT loadFailedChanged();
    }
}

void FourPointTwoForm::retryFourPointTwo()
{
    if (m_loadFailed)
        enterFourPointTwo();
}

void FourPointTwoForm::continueFourPointTwo()
{
    if (!m_isLoading)
        submitFourPointTwo();
}

void FourPointTwoForm::setErrors(const FourPointTwoErrors &errors)
{
    // Told also when nothing changed: a field whose error the customer's typing hid shows it again.
    m_errors = errors;
    Q_EMIT errorsChanged();
    ++m_revision;
    Q_EMIT revisionChanged();
}

void FourPointTwoForm::setIsLoading(bool isLoading)
{
    m_isLoading = isLoading;
    Q_EMIT busyChanged();
}

void FourPointTwoForm::redrawForm()
{
    Q_EMIT formChanged();
    ++m_revision;
    Q_EMIT revisionChanged();
}

QVariantMap FourPointTwoForm::fourPointTwoRequestItem() const
{
    return StepFourAnswer::toMap(opt(m_request));
}

QVariantMap FourPointTwoForm::leadInfo42Item() const
{
    return m_lead ? StepFourAnswer::toMap(&m_lead->data) : QVariantMap();
}

QVariantList FourPointTwoForm::secretQuestionItems() const
{
    return toVariantList(StepFourRules::secretQuestions());
}

QVariantList FourPointTwoForm::cardAnswerItems() const
{
    return toVariantList(StepFourRules::cardAnswers());
}

QVariantList FourPointTwoForm::deliveryPlaceItems() const
{
    return toVariantList(StepFourRules::deliveryPlaces());
}

} // namespace ekyc
