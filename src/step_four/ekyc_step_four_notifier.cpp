#include "step_four/ekyc_step_four_notifier.h"

#include "apis/api_error.h"
#include "helpers/toast_helper.h"
#include "shell/dialog_service.h"
#include "shell/logging.h"
#include "shell/navigator.h"
#include "shell/routes.h"
#include "step_four/step_four_rules.h"
#include "utils/variant_list.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <utility>

namespace ekyc {

namespace {

const QString success = QStringLiteral("SUCCESS");

// A "FAIL" answer to a load carries no record to draw, only the message the transport has shown;
// taken as a record, it would mark the screen loaded with empty forms and pickers.
template <typename Answer> Answer granted(Answer answer, const char *what)
{
    if (answer.status != success)
        throw ApiError(QStringLiteral("%1 refused: %2").arg(QLatin1String(what), answer.code));
    return answer;
}

QJsonDocument toDocument(const wire::Json &json)
{
    return QJsonDocument::fromJson(wire::encode(json));
}

template <typename T> QVariantList toMaps(const QList<T> &values)
{
    wire::Json list = wire::Json::array();
    for (const T &value : values)
        list.push_back(value.toJson());
    return toDocument(list).array().toVariantList();
}

// Writes `name` of `record` from `value` through the record's own wire form, so that only its
// real fields with values of their own type can be written.
template <typename Record> bool setField(Record &record, const QString &name, const QVariant &value)
{
    wire::Json json = record.toJson();
    const std::string key = name.toStdString();
    if (!json.contains(key))
        return false;
    const QJsonObject holder{{name, QJsonValue::fromVariant(value)}};
    json[key] = wire::parseObject(QJsonDocument(holder).toJson(QJsonDocument::Compact))[key];
    try {
        record = Record::fromJson(json);
    } catch (const DecodeError &error) {
        qCWarning(lcStepFour) << "field" << name << "refused:" << error.message();
        return false;
    }
    return true;
}

// The code and the name of one level of a form's address.
struct PlaceFields {
    QString *code;
    QString *name;

    void write(const QString &newCode, const QString &newName) const
    {
        *code = newCode;
        *name = newName;
    }
};

bool isPlaceLevel(int level)
{
    return level >= EKycStepFourNotifier::City && level <= EKycStepFourNotifier::Ward;
}

} // namespace

EKycStepFourNotifier::EKycStepFourNotifier(Dependencies dependencies, QObject *parent)
    : ChangeNotifier(parent), m_deps(std::move(dependencies)), m_daoLookup(daoLookupDelay, m_deps.timers)
{
}

int EKycStepFourNotifier::selectedCardIndex() const
{
    if (!m_fourPointTwoRequestModel)
        return -1;
    for (qsizetype i = 0; i < m_listCards.size(); ++i) {
        if (m_listCards.at(i).cardType == m_fourPointTwoRequestModel->cardRegister)
            return int(i);
    }
    return -1;
}

void EKycStepFourNotifier::setIsLoading(bool isLoading)
{
    m_isLoading = isLoading;
    notifyListeners();
}

void EKycStepFourNotifier::setUsePermantAddressAsCurrentAddress(bool use)
{
    m_usePermantAddressAsCurrentAddress = use;
    if (m_fourPointOneRequestModel)
        m_fourPointOneRequestModel->isUseCurAddress = use;
    notifyListeners();
}

void EKycStepFourNotifier::setSelectedUsesIndex(int index)
{
    const QList<EKycDropDownButtonModel> &purposes = StepFourRules::purposes();
    if (index < 0 || index >= purposes.size())
        return;
    m_selectedUsesIndex = index;
    if (m_fourPointOneRequestModel)
        m_fourPointOneRequestModel->uses = purposes.at(index).value;
    notifyListeners();
}

void EKycStepFourNotifier::setShouldEnableUserNameRegisterOrlune(bool enable)
{
    m_shouldEnableUserNameRegisterOrlune = enable;
    notifyListeners();
}

void EKycStepFourNotifier::setOpenPrimeCard(int answer)
{
    m_openPrimeCard = answer;
    notifyListeners();
}

void EKycStepFourNotifier::setOpenVirtualCard(int answer)
{
    m_openVirtualCard = answer;
    notifyListeners();
}

void EKycStepFourNotifier::setReceiveCardAt(int place)
{
    m_receiveCardAt = place;
    notifyListeners();
}

void EKycStepFourNotifier::setDaoNumber(const QString &daoNumber)
{
    m_daoNumber = daoNumber;
}

void EKycStepFourNotifier::setIsReceiveAtCurrentAddressAddressError(bool error)
{
    m_isReceiveAtCurrentAddressAddressError = error;
    notifyListeners();
}

void EKycStepFourNotifier::setCurrentFourPointOneAddressError(bool error)
{
    m_currentFourPointOneAddressError = error;
    notifyListeners();
}

void EKycStepFourNotifier::setResidentalFourPointOneAddressError(bool error)
{
    m_residentalFourPointOneAddressError = error;
    notifyListeners();
}

void EKycStepFourNotifier::setErrorGender()
{
    m_errorGender = false;
    notifyListeners();
}

void EKycStepFourNotifier::setCurrentFourPointOneCityError()
{
    m_currentFourPointOneCityError = false;
    notifyListeners();
}

void EKycStepFourNotifier::setCurrentFourPointOneDistrictError()
{
    m_currentFourPointOneDistrictError = false;
    notifyListeners();
}

void EKycStepFourNotifier::setCurrentFourPointOneWardError()
{
    m_currentFourPointOneWardError = false;
    notifyListeners();
}

void EKycStepFourNotifier::setIsReceiveAtCurrentAddressProvinceError()
{
    m_isReceiveAtCurrentAddressProvinceError = false;
    notifyListeners();
}

void EKycStepFourNotifier::setIsReceiveAtCurrentAddressDistrictError()
{
    m_isReceiveAtCurrentAddressDistrictError = false;
    notifyListeners();
}

void EKycStepFourNotifier::setIsReceiveAtCurrentAddressWardError()
{
    m_isReceiveAtCurrentAddressWardError = false;
    notifyListeners();
}

void EKycStepFourNotifier::setErrorReceiveCardBrannchCode()
{
    m_errorReceiveCardBrannchCode = false;
    notifyListeners();
}

void EKycStepFourNotifier::setErrCardRegister()
{
    m_errCardRegister.clear();
    notifyListeners();
}

void EKycStepFourNotifier::setErrorVirtualCard()
{
    m_errorVirtualCard.clear();
    notifyListeners();
}

int EKycStepFourNotifier::genderIndex() const
{
    if (!m_fourPointOneRequestModel)
        return -1;
    const QString &gender = m_fourPointOneRequestModel->gender;
    return gender == u"0" ? 0 : gender == u"1" ? 1 : -1;
}

int EKycStepFourNotifier::usCitizenIndex() const
{
    if (!m_fourPointOneRequestModel)
        return -1;
    return m_fourPointOneRequestModel->isUSCitizen ? 1 : 0;
}

int EKycStepFourNotifier::selectedQuestionIndex() const
{
    const int index = m_fourPointTwoRequestModel
                          ? StepFourRules::secretQuestionIndex(m_fourPointTwoRequestModel->secretQuestion)
                          : -1;
    return index >= 0 ? index : 0;
}

QString EKycStepFourNotifier::accountNumberText() const
{
    if (!m_isLoadedLeadInfo42)
        return {};
    const LeadInfoResponseModel::Data &d = m_leadInfoResponseModel->data;
    return StepFourRules::accountNumberText(d.type, d.accountNumber);
}

QString EKycStepFourNotifier::openingFeeText() const
{
    if (!m_isLoadedLeadInfo42)
        return {};
    const LeadInfoResponseModel::Data &d = m_leadInfoResponseModel->data;
    return StepFourRules::openingFeeText(d.onlineFeeAmount, d.feeCurrency);
}

void EKycStepFourNotifier::chooseGender(const QString &tag)
{
    if (m_fourPointOneRequestModel)
        m_fourPointOneRequestModel->gender = tag;
    setErrorGender();
}

void EKycStepFourNotifier::chooseUSCitizen(const QString &tag)
{
    if (m_fourPointOneRequestModel)
        m_fourPointOneRequestModel->isUSCitizen = tag != u"false";
    notifyListeners();
}

void EKycStepFourNotifier::pickResidentialPlace(int level, const QString &code, const QString &name)
{
    if (!isPlaceLevel(level))
        return;
    // The lead too: the picker restores its boxes from it when it is made again.
    if (m_fourPointOneRequestModel && m_leadInfoResponseModel41) {
        FourPointOneRequestModel &r = *m_fourPointOneRequestModel;
        LeadInfoResponseModel41::Data &lead = m_leadInfoResponseModel41->data;
        const std::array<PlaceFields, 3> form{{{&r.residentialProvinceCode, &r.residentialProvince},
                                               {&r.residentialDistrictCode, &r.residentialDistrict},
                                               {&r.residentialWardCode, &r.residentialWard}}};
        const std::array<QString *, 3> leadCodes{&lead.residentialProvinceCode, &lead.residentialDistrictCode,
                                                 &lead.residentialWardCode};
        form[level].write(code, name);
        *leadCodes[level] = code;
    }
    notifyListeners();
}

void EKycStepFourNotifier::editResidentialAddress(const QString &text)
{
    if (m_fourPointOneRequestModel && m_leadInfoResponseModel41)
        m_leadInfoResponseModel41->data.residentialAddress = m_fourPointOneRequestModel->residentialAddress = text;
}

void EKycStepFourNotifier::residentialAddressLostFocus()
{
    setResidentalFourPointOneAddressError(!m_fourPointOneRequestModel ||
                                          m_fourPointOneRequestModel->residentialAddress.isEmpty());
}

void EKycStepFourNotifier::pickCurrentPlace(int level, const QString &code, const QString &name)
{
    if (!isPlaceLevel(level))
        return;
    if (m_fourPointOneRequestModel) {
        FourPointOneRequestModel &r = *m_fourPointOneRequestModel;
        const std::array<PlaceFields, 3> form{{{&r.currentProvinceCode, &r.currentProvince},
                                               {&r.currentDistrictCode, &r.currentDistrict},
                                               {&r.currentWardCode, &r.currentWard}}};
        form[level].write(code, name);
    }
    const std::array<bool *, 3> errors{&m_currentFourPointOneCityError, &m_currentFourPointOneDistrictError,
                                       &m_currentFourPointOneWardError};
    *errors[level] = false;
    notifyListeners();
}

void EKycStepFourNotifier::editCurrentAddress(const QString &text)
{
    if (m_fourPointOneRequestModel)
        m_fourPointOneRequestModel->currentAddress = text;
}

void EKycStepFourNotifier::currentAddressLostFocus()
{
    setCurrentFourPointOneAddressError(!m_fourPointOneRequestModel ||
                                       m_fourPointOneRequestModel->currentAddress.isEmpty());
}

void EKycStepFourNotifier::editUserName(const QString &text)
{
    if (m_fourPointTwoRequestModel)
        m_fourPointTwoRequestModel->userNameRegisterOrlune = text.trimmed();
}

void EKycStepFourNotifier::editEmail(const QString &text)
{
    if (m_fourPointTwoRequestModel)
        m_fourPointTwoRequestModel->emailRegisterOrlune = text.trimmed();
}

void EKycStepFourNotifier::chooseOpenPrimeCard(int position)
{
    if (m_fourPointTwoRequestModel) {
        m_fourPointTwoRequestModel->isRegisterCard = position == 0;
        if (m_listCards.size() == 1)
            m_fourPointTwoRequestModel->cardRegister = position == 0 ? m_listCards.constFirst().cardType : QString();
    }
    m_openPrimeCard = position;
    setErrCardRegister();
}

void EKycStepFourNotifier::chooseCard(int index)
{
    if (index < 0 || index >= m_listCards.size())
        return;
    if (m_fourPointTwoRequestModel)
        m_fourPointTwoRequestModel->cardRegister = m_listCards.at(index).cardType;
    notifyListeners();
}

void EKycStepFourNotifier::chooseVirtualCard(int position)
{
    if (m_fourPointTwoRequestModel)
        m_fourPointTwoRequestModel->isRegisterCardVirtual = position == 0;
    m_openVirtualCard = position;
    setErrorVirtualCard();
}

void EKycStepFourNotifier::chooseSecretQuestion(int index)
{
    const QList<EKycDropDownButtonModel> &questions = StepFourRules::secretQuestions();
    if (index < 0 || index >= questions.size())
        return;
    if (m_fourPointTwoRequestModel)
        m_fourPointTwoRequestModel->secretQuestion = questions.at(index).value;
    notifyListeners();
}

void EKycStepFourNotifier::editAnswerQuestion(const QString &text)
{
    if (m_fourPointTwoRequestModel)
        m_fourPointTwoRequestModel->answerQuestion = text;
}

void EKycStepFourNotifier::chooseReceiveCardAt(int position)
{
    if (m_fourPointTwoRequestModel)
        m_fourPointTwoRequestModel->isReceiveAtHome = position == 0;
    setReceiveCardAt(position);
}

void EKycStepFourNotifier::pickHomePlace(int level, const QString &code, const QString &name)
{
    if (!isPlaceLevel(level))
        return;
    if (m_fourPointTwoRequestModel) {
        FourPointTwoRequestModel &r = *m_fourPointTwoRequestModel;
        const std::array<PlaceFields, 3> form{{{&r.receiveAtHomeProvinceCode, &r.receiveAtHomeProvince},
                                               {&r.receiveAtHomeDistrictCode, &r.receiveAtHomeDistrict},
                                               {&r.receiveAtHomeWardsCode, &r.receiveAtHomeWards}}};
        form[level].write(code, name);
    }
    const std::array<bool *, 3> errors{&m_isReceiveAtCurrentAddressProvinceError,
                                       &m_isReceiveAtCurrentAddressDistrictError,
                                       &m_isReceiveAtCurrentAddressWardError};
    *errors[level] = false;
    notifyListeners();
}

void EKycStepFourNotifier::editHomeAddress(const QString &text)
{
    if (m_fourPointTwoRequestModel)
        m_fourPointTwoRequestModel->receiveAtHomeDetail = text;
}

void EKycStepFourNotifier::homeAddressLostFocus()
{
    setIsReceiveAtCurrentAddressAddressError(!m_fourPointTwoRequestModel ||
                                             m_fourPointTwoRequestModel->receiveAtHomeDetail.isEmpty());
}

void EKycStepFourNotifier::pickBranchPlace(int level, const QString &code, const QString &name, bool clearsBranch)
{
    if (m_fourPointTwoRequestModel && (level == City || level == District)) {
        FourPointTwoRequestModel &r = *m_fourPointTwoRequestModel;
        if (level == City) {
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
    notifyListeners();
}

void EKycStepFourNotifier::pickBranch(const QString &code, const QString &address)
{
    if (m_fourPointTwoRequestModel) {
        m_fourPointTwoRequestModel->receiveCardBranchCode = code;
        m_fourPointTwoRequestModel->receiveCardBranchAddress = address;
    }
    setErrorReceiveCardBrannchCode();
}

void EKycStepFourNotifier::checkUsePermantAddressAsCurrentAddress()
{
    setUsePermantAddressAsCurrentAddress(!m_usePermantAddressAsCurrentAddress);
}

bool EKycStepFourNotifier::setFourPointOneField(const QString &name, const QVariant &value)
{
    return m_fourPointOneRequestModel && setField(*m_fourPointOneRequestModel, name, value);
}

bool EKycStepFourNotifier::setFourPointTwoField(const QString &name, const QVariant &value)
{
    return m_fourPointTwoRequestModel && setField(*m_fourPointTwoRequestModel, name, value);
}

bool EKycStepFourNotifier::setLeadInfo41Field(const QString &name, const QVariant &value)
{
    return m_leadInfoResponseModel41 && setField(m_leadInfoResponseModel41->data, name, value);
}

QCoro::Task<> EKycStepFourNotifier::loadPlaces()
{
    const ProvinceResponseModel places = co_await m_deps.makeApi().getProvinceNotHasBranch();
    m_provinceInfos = granted(places, "the places").data.provinceInfos;
    Q_EMIT placesChanged();
    const ProvinceResponseModel withBranches = co_await m_deps.makeApi().getProvinceHasBranch();
    m_provinceInfosHasBrannch = granted(withBranches, "the places with branches").data.provinceInfos;
    Q_EMIT placesChanged();
}

QCoro::Task<> EKycStepFourNotifier::loadLeadInfo41()
{
    if (std::exchange(m_leadLoad41Failed, false))
        notifyListeners();
    try {
        const LeadInfoResponseModel41 lead = co_await m_deps.makeApi().getLeadInfo41();
        m_leadInfoResponseModel41 = granted(lead, "the 4.1 lead");
        mapLeadInfo41();
        co_await loadPlaces();
        m_isLoadedLeadInfo41 = true;
        notifyListeners();
    } catch (const std::exception &error) {
        // The endpoint has told the customer; the screen keeps its placeholders and offers to
        // load again.
        qCDebug(lcStepFour) << "4.1 lead load failed:" << error.what();
        m_leadLoad41Failed = true;
        notifyListeners();
    }
}

void EKycStepFourNotifier::mapLeadInfo41()
{
    const LeadInfoResponseModel41::Data &d = m_leadInfoResponseModel41->data;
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
    // The switch is drawn from the holder's flag, so the form follows it on every visit.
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
    m_fourPointOneRequestModel = std::move(r);
}

QCoro::Task<> EKycStepFourNotifier::loadLeadInfo42()
{
    const LeadInfoResponseModel lead = co_await m_deps.makeApi().getLeadInfo42();
    m_leadInfoResponseModel = granted(lead, "the 4.2 lead");
    mapLeadInfo42();
    setShouldEnableUserNameRegisterOrlune(m_leadInfoResponseModel->data.isKMWUserNamelExist);
    co_await loadPlaces();
    m_isLoadedLeadInfo42 = true;
    notifyListeners();
}

void EKycStepFourNotifier::mapLeadInfo42()
{
    const LeadInfoResponseModel::Data &d = m_leadInfoResponseModel->data;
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
    m_fourPointTwoRequestModel = std::move(r);
    takeFirstCardType();
}

QCoro::Task<> EKycStepFourNotifier::getListCards()
{
    m_isLoadingListCards = true;
    m_cardListFailed = false;
    notifyListeners();
    try {
        const CardInfoResponseModel answer = co_await m_deps.makeApi().getListCards();
        m_listCards = granted(answer, "the card list").data.cards;
        takeFirstCardType();
        Q_EMIT cardsChanged();
    } catch (const std::exception &error) {
        qCDebug(lcStepFour) << "card list load failed:" << error.what();
        m_cardListFailed = true;
    }
    // Also after a failure: the card area does not wait for a list that will not come.
    m_isLoadingListCards = false;
    notifyListeners();
}

void EKycStepFourNotifier::takeFirstCardType()
{
    // Applied by whichever answer comes second as well as by the first, so that the lead of this
    // visit and the list of this visit decide, not the order: a list kept from an earlier visit
    // is overruled when the new one arrives, and an empty offer leaves the lead's type.
    if (!m_fourPointTwoRequestModel || !m_leadInfoResponseModel)
        return;
    m_fourPointTwoRequestModel->cardRegister =
        m_listCards.isEmpty() ? m_leadInfoResponseModel->data.cardRegister : m_listCards.constFirst().cardType;
}

QCoro::Task<> EKycStepFourNotifier::getDAO()
{
    const int lookup = ++m_daoLookups;
    // The code looked up is the one that goes into the form, even if the field changes meanwhile.
    const QString number = m_daoNumber;
    m_errorDao.clear();
    m_daoName.clear();
    try {
        if (number.size() >= 4 && number.size() <= 6) {
            const DAOResponseModel answer = co_await m_deps.makeApi().getDAO(number);
            if (lookup != m_daoLookups)
                co_return;
            m_daoName = answer.data.name;
            if (m_daoName.isEmpty())
                m_errorDao = QStringLiteral("Mã DAO Không chính xác");
        }
        if (m_fourPointTwoRequestModel)
            m_fourPointTwoRequestModel->daoCode = number;
    } catch (const std::exception &error) {
        qCDebug(lcStepFour) << "introducer lookup failed:" << error.what();
        if (lookup != m_daoLookups)
            co_return;
    }
    notifyListeners();
}

bool EKycStepFourNotifier::validateFourPointOne()
{
    if (!m_fourPointOneRequestModel)
        return false;
    const FourPointOneRequestModel &r = *m_fourPointOneRequestModel;
    bool valid = true;
    if (r.gender.isEmpty()) {
        m_errorGender = true;
        notifyListeners();
        valid = false;
    }
    if (!r.isUseCurAddress &&
        (r.currentProvinceCode.isEmpty() || r.currentDistrictCode.isEmpty() || r.currentWardCode.isEmpty()))
        valid = false;
    if (r.residentialProvinceCode.isEmpty() || r.residentialDistrictCode.isEmpty() || r.residentialWardCode.isEmpty())
        valid = false;
    return valid;
}

bool EKycStepFourNotifier::validateFourPointTwo()
{
    if (!m_fourPointTwoRequestModel)
        return false;
    const FourPointTwoRequestModel &r = *m_fourPointTwoRequestModel;
    bool valid = true;
    if (r.userNameRegisterOrlune.isEmpty()) {
        m_errorUserName = QStringLiteral("Vui lòng nhập tên đăng nhập");
        valid = false;
    }
    setEmailError();
    if (!m_errorEmail.isEmpty())
        valid = false;
    if (r.isRegisterCard && m_listCards.size() > 1 && r.cardRegister.isEmpty()) {
        // Not waited for: the customer picks a card and presses continue again.
        m_deps.dialogs.showAlert({QStringLiteral("alert_dialog_choose_card"),
                                  QStringLiteral("Thông báo"),
                                  {QStringLiteral("Vui lòng chọn một loại thẻ")},
                                  {{QStringLiteral("Đồng ý"), {}}}});
        valid = false;
    }
    if (!validateUsernameORLUNE())
        valid = false;
    if (m_openPrimeCard == -1) {
        m_errCardRegister = QStringLiteral("Quý khách vui lòng lựa chọn mở thẻ hoặc không");
        valid = false;
    }
    if (m_openPrimeCard == 0) {
        if (m_openVirtualCard == -1) {
            m_errorVirtualCard = QStringLiteral("Quý khách vui lòng lựa chọn mở thẻ phi vật lý (Thẻ ảo) hoặc không");
            valid = false;
        } else {
            m_errCardRegister.clear();
        }
        if (r.answerQuestion.isEmpty()) {
            m_errorAnswerQuestion = QStringLiteral("Vui lòng nhập câu trả lời");
            valid = false;
        } else {
            m_errorAnswerQuestion.clear();
        }
        if (m_receiveCardAt == 0) {
            const auto missing = [&valid](const QString &field, bool &flag) {
                if (field.isEmpty()) {
                    flag = true;
                    valid = false;
                }
            };
            missing(r.receiveAtHomeProvinceCode, m_isReceiveAtCurrentAddressProvinceError);
            missing(r.receiveAtHomeDistrictCode, m_isReceiveAtCurrentAddressDistrictError);
            missing(r.receiveAtHomeWardsCode, m_isReceiveAtCurrentAddressWardError);
            missing(r.receiveAtHomeDetail, m_isReceiveAtCurrentAddressAddressError);
        }
    }
    // A branch is needed with or without a card: it is where the account is served.
    m_errorReceiveCardBrannchCode = r.receiveCardBranchCode.isEmpty();
    if (m_errorReceiveCardBrannchCode)
        valid = false;
    notifyListeners();
    if (!valid)
        m_deps.toasts.show(QStringLiteral("Vui lòng kiểm tra lại thông tin đã nhập"));
    return valid;
}

bool EKycStepFourNotifier::validateUsernameORLUNE()
{
    m_errorUserName = StepFourRules::userNameError(
        m_fourPointTwoRequestModel ? m_fourPointTwoRequestModel->userNameRegisterOrlune : QString());
    notifyListeners();
    return m_errorUserName.isEmpty();
}

void EKycStepFourNotifier::validateEmail()
{
    setEmailError();
    notifyListeners();
}

void EKycStepFourNotifier::setEmailError()
{
    m_errorEmail = StepFourRules::emailError(
        m_fourPointTwoRequestModel ? m_fourPointTwoRequestModel->emailRegisterOrlune : QString());
}

bool EKycStepFourNotifier::isEmailValid(const QString &email)
{
    return StepFourRules::isEmailValid(email);
}

QCoro::Task<> EKycStepFourNotifier::submitFourPointOne()
{
    if (!validateFourPointOne()) {
        m_deps.toasts.showError(QStringLiteral("Vui lòng nhập đầy đủ thông tin"));
        co_return;
    }
    FourPointOneRequestModel &r = *m_fourPointOneRequestModel;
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
        accepted = answer.status == success;
    } catch (const std::exception &error) {
        qCDebug(lcStepFour) << "4.1 submission failed:" << error.what();
    }
    if (accepted)
        m_deps.navigator.open(Routes::screen(Screen::Id::EKycStepFourPointTwo));
    // Also after a failed request, so that the button takes presses again.
    setIsLoading(false);
}

QCoro::Task<> EKycStepFourNotifier::submitFourPointTwo()
{
    if (!validateFourPointTwo())
        co_return;
    // The holder keeps the card choices for a customer who comes back; only the copy sent
    // leaves them out.
    FourPointTwoRequestModel copy = *m_fourPointTwoRequestModel;
    // The delivery the screen marks and the validation checked, also when the customer kept the
    // one marked at first and the lead held the other.
    if (copy.isRegisterCard)
        copy.isReceiveAtHome = m_receiveCardAt == 0;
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
        accepted = answer.status == success;
    } catch (const std::exception &error) {
        qCDebug(lcStepFour) << "4.2 submission failed:" << error.what();
    }
    if (accepted)
        m_deps.navigator.open(Routes::screen(Screen::Id::EKycStepFourConfirm));
    setIsLoading(false);
}

QCoro::Task<> EKycStepFourNotifier::registerOTPFinalStep()
{
    m_isLoadingRegisterOTP = true;
    notifyListeners();
    bool accepted = false;
    try {
        const BaseResponseModel answer = co_await m_deps.makeApi().registerOTPFinalStep();
        accepted = answer.status == success;
    } catch (const std::exception &error) {
        qCDebug(lcStepFour) << "final OTP request failed:" << error.what();
    }
    m_isLoadingRegisterOTP = false;
    if (accepted)
        m_deps.navigator.open(Routes::otp(OtpType::StepFour, QStringLiteral("LEAD-01")));
    notifyListeners();
}

void EKycStepFourNotifier::enterFourPointOne()
{
    loadLeadInfo41();
}

void EKycStepFourNotifier::enterFourPointTwo()
{
    loadLeadInfo42Quietly();
    getListCards();
}

QCoro::Task<> EKycStepFourNotifier::loadLeadInfo42Quietly()
{
    if (std::exchange(m_leadLoad42Failed, false))
        notifyListeners();
    try {
        co_await loadLeadInfo42();
    } catch (const std::exception &error) {
        // The endpoint has told the customer; the screen keeps its placeholders and offers to
        // load again.
        qCDebug(lcStepFour) << "4.2 lead load failed:" << error.what();
        m_leadLoad42Failed = true;
        notifyListeners();
    }
}

void EKycStepFourNotifier::retryFourPointOne()
{
    if (m_leadLoad41Failed)
        loadLeadInfo41();
}

void EKycStepFourNotifier::retryFourPointTwo()
{
    // Only what failed: a card list that arrived is not asked for again.
    if (m_leadLoad42Failed)
        loadLeadInfo42Quietly();
    if (m_cardListFailed)
        getListCards();
}

void EKycStepFourNotifier::continueFourPointOne()
{
    if (!m_isLoading)
        submitFourPointOne();
}

void EKycStepFourNotifier::continueFourPointTwo()
{
    if (!m_isLoading)
        submitFourPointTwo();
}

void EKycStepFourNotifier::confirmFinalStep()
{
    if (!m_isLoadingRegisterOTP)
        registerOTPFinalStep();
}

void EKycStepFourNotifier::daoFieldLostFocus()
{
    m_daoLookup.run([this] { getDAO(); });
}

void EKycStepFourNotifier::cancelDaoLookup()
{
    m_daoLookup.dispose();
}

QVariantMap EKycStepFourNotifier::fourPointOneRequestItem() const
{
    return m_fourPointOneRequestModel ? toDocument(m_fourPointOneRequestModel->toJson()).object().toVariantMap()
                                      : QVariantMap();
}

QVariantMap EKycStepFourNotifier::fourPointTwoRequestItem() const
{
    return m_fourPointTwoRequestModel ? toDocument(m_fourPointTwoRequestModel->toJson()).object().toVariantMap()
                                      : QVariantMap();
}

QVariantMap EKycStepFourNotifier::leadInfo41Item() const
{
    return m_leadInfoResponseModel41 ? toDocument(m_leadInfoResponseModel41->data.toJson()).object().toVariantMap()
                                     : QVariantMap();
}

QVariantMap EKycStepFourNotifier::leadInfo42Item() const
{
    return m_leadInfoResponseModel ? toDocument(m_leadInfoResponseModel->data.toJson()).object().toVariantMap()
                                   : QVariantMap();
}

QVariantList EKycStepFourNotifier::listCardItems() const
{
    return toMaps(m_listCards);
}

QVariantList EKycStepFourNotifier::purposeItems() const
{
    return toVariantList(StepFourRules::purposes());
}

QVariantList EKycStepFourNotifier::secretQuestionItems() const
{
    return toVariantList(StepFourRules::secretQuestions());
}

QVariantList EKycStepFourNotifier::genderItems() const
{
    return toVariantList(StepFourRules::genders());
}

QVariantList EKycStepFourNotifier::usCitizenAnswerItems() const
{
    return toVariantList(StepFourRules::usCitizenAnswers());
}

QVariantList EKycStepFourNotifier::cardAnswerItems() const
{
    return toVariantList(StepFourRules::cardAnswers());
}

QVariantList EKycStepFourNotifier::deliveryPlaceItems() const
{
    return toVariantList(StepFourRules::deliveryPlaces());
}

QVariantList EKycStepFourNotifier::cardModelItems() const
{
    return toVariantList(makeCardModels(m_listCards, m_deps.baseUrl));
}

} // namespace ekyc
