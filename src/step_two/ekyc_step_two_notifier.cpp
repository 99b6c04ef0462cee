#include "step_two/ekyc_step_two_notifier.h"

#include "apis/step_two_api.h"
#include "foundation/logging.h"
#include "shell/resume_routing.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_two/account_list/account_list_rows.h"
#include "utils/variant_list.h"

#include <stdexcept>

namespace ekyc {

namespace {

QString groupName(int length)
{
    // The shortest group is offered as covering four digits too.
    return length == 3 ? QStringLiteral("TK 3 - 4 ký tự") : QStringLiteral("TK %1 ký tự").arg(length);
}

} // namespace

int EKycStepTwoNotifier::tailNumberTypeFor(qsizetype length)
{
    if (length >= 13 && length <= 15)
        return 3;
    if (length >= 10 && length <= 12)
        return 2;
    if (length >= 7 && length <= 9)
        return 1;
    return 0;
}

EKycStepTwoNotifier::EKycStepTwoNotifier(Dependencies dependencies, QObject *parent)
    : ChangeNotifier(parent), m_deps(dependencies)
{
}

void EKycStepTwoNotifier::setLastStep(const QString &lastStep)
{
    m_lastStep = lastStep;
    notifyListeners();
}

void EKycStepTwoNotifier::setSpecialNumberType(const QString &specialNumberType)
{
    m_specialNumberType = specialNumberType;
    notifyListeners();
}

void EKycStepTwoNotifier::setTailNumber(const QString &tailNumber)
{
    m_tailNumber = tailNumber;
}

void EKycStepTwoNotifier::setIsLoading(bool isLoading)
{
    m_isLoading = isLoading;
    notifyListeners();
}

void EKycStepTwoNotifier::setSelectedTailNumberType(int selectedTailNumberType)
{
    m_selectedTailNumberType = selectedTailNumberType;
    notifyListeners();
}

void EKycStepTwoNotifier::setIsLoadingUnselectedAccount(bool isLoadingUnselectedAccount)
{
    m_isLoadingUnselectedAccount = isLoadingUnselectedAccount;
    notifyListeners();
}

void EKycStepTwoNotifier::setSelectedEKycStepTwoSelectButtonIndex(int index)
{
    m_selectedEKycStepTwoSelectButtonIndex = index;
    notifyListeners();
}

void EKycStepTwoNotifier::setSelectingAccountNumber(const QString &accountNumber)
{
    m_selectingAccountNumber = accountNumber;
    notifyListeners();
}

void EKycStepTwoNotifier::initTailNumberTypeDropDownButtonList()
{
    m_tailNumberTypes = makeDropDownItems({{QStringLiteral("3 đến 6 số"), QStringLiteral("3-6")},
                                           {QStringLiteral("7 đến 9 số"), QStringLiteral("7-9")},
                                           {QStringLiteral("10 đến 12 số"), QStringLiteral("10-12")},
                                           {QStringLiteral("13 đến 15 số"), QStringLiteral("13-15")}});
}

int EKycStepTwoNotifier::getCurrentSelectedAccountLength() const
{
    const int index = m_selectedEKycStepTwoSelectButtonIndex;
    if (index < 0 || index >= m_selectButtonModels.size())
        return 0;
    bool isNumber = false;
    const int length = m_selectButtonModels.at(index).value.toInt(&isNumber);
    return isNumber ? length : 0;
}

void EKycStepTwoNotifier::onTailNumberChanged(const QString &text)
{
    setTailNumber(text);
    setSelectedTailNumberType(tailNumberTypeFor(text.size()));
}

void EKycStepTwoNotifier::search()
{
    searchSpecialAccount();
}

void EKycStepTwoNotifier::reserve(const EKycAccountListModel &account)
{
    selectSpecialAccount(account);
}

void EKycStepTwoNotifier::decline()
{
    uselectedSpecialAccount();
}

QCoro::Task<> EKycStepTwoNotifier::searchSpecialAccount()
{
    setIsLoading(true);
    m_accountList.clear();
    m_selectButtonModels.clear();
    notifyListeners();
    try {
        if (m_specialNumberType == phoneNumberType()) {
            const SelectAccountResponseModel answer =
                co_await m_deps.api.selectSpecialAccount(m_deps.stepOne.phoneNumber(), true);
            if (answer.status == u"SUCCESS")
                navigateStep();
        } else {
            if (m_selectedTailNumberType < 0 || m_selectedTailNumberType >= m_tailNumberTypes.size())
                throw std::logic_error("EKycStepTwoNotifier: the length ranges were not put in place");
            const SearchSpecialAccountRequestModel request{m_tailNumberTypes.at(m_selectedTailNumberType).value,
                                                           m_tailNumber, false};
            const SearchSpecialAccountResponseModel answer = co_await m_deps.api.searchSpecialAccount(request);
            if (answer.status == u"SUCCESS")
                takeSearchResult(answer.data);
            notifyListeners();
        }
    } catch (const std::exception &error) {
        // The endpoint has already told the customer; the main button takes presses again.
        qCDebug(lcStepTwo) << "special number search failed:" << error.what();
    }
    setIsLoading(false);
}

void EKycStepTwoNotifier::takeSearchResult(const SearchSpecialAccountResponseModel::Data &data)
{
    using Data = SearchSpecialAccountResponseModel::Data;
    using DataItem = SearchSpecialAccountResponseModel::DataItem;
    for (int length = Data::shortestLength; length <= Data::longestLength; ++length) {
        const QList<DataItem> &items = data.list(length);
        if (items.isEmpty())
            continue;
        for (const DataItem &item : items)
            m_accountList.append({item.account, item.onlineFeeAmount, item.offlineFeeAmount, length});
        m_selectButtonModels.append({int(m_selectButtonModels.size()), groupName(length), QString::number(length)});
    }
    // The shortest group is shown first; an empty result keeps the group chosen before.
    if (!m_selectButtonModels.isEmpty())
        m_selectedEKycStepTwoSelectButtonIndex = 0;
}

QCoro::Task<> EKycStepTwoNotifier::selectSpecialAccount(EKycAccountListModel account)
{
    setSelectingAccountNumber(account.accountNumber);
    bool accepted = false;
    try {
        // A number from the list is a special number, whichever way is marked by now: the service
        // refuses a listed number sent as the phone number.
        const SelectAccountResponseModel answer =
            co_await m_deps.api.selectSpecialAccount(account.accountNumber, false);
        accepted = answer.status == u"SUCCESS";
    } catch (const std::exception &error) {
        qCDebug(lcStepTwo) << "special number reservation failed:" << error.what();
    }
    // Also after a failed request, so that no "Chọn" stays dead.
    setSelectingAccountNumber(QString());
    if (accepted)
        navigateStep();
}

QCoro::Task<> EKycStepTwoNotifier::uselectedSpecialAccount()
{
    setIsLoadingUnselectedAccount(true);
    bool accepted = false;
    try {
        const StepTwoUnSelectSpecialAccountResponseModal answer = co_await m_deps.api.uselectedSpecialAccount();
        accepted = answer.status == u"SUCCESS";
    } catch (const std::exception &error) {
        qCDebug(lcStepTwo) << "declining special numbers failed:" << error.what();
    }
    // Also after a failed request, so that the link comes back.
    setIsLoadingUnselectedAccount(false);
    if (accepted)
        navigateStep();
}

void EKycStepTwoNotifier::navigateStep()
{
    clearData();
    // The step stays underneath the next screen and is shown again on the way back: it must show
    // the fresh step, not the choice just confirmed.
    notifyListeners();
    navigateResume(m_deps.navigator, ResumeFrom::StepTwoConfirmed, m_lastStep);
}

void EKycStepTwoNotifier::clearData()
{
    m_specialNumberType = phoneNumberType();
    m_tailNumber.clear();
    m_isLoading = false;
    m_selectedTailNumberType = 0;
    m_accountList = {};
    m_isLoadingUnselectedAccount = false;
    m_selectedEKycStepTwoSelectButtonIndex = 0;
    m_selectButtonModels = {};
    m_selectingAccountNumber.clear();
}

QVariantList EKycStepTwoNotifier::tailNumberTypeItems() const
{
    return toVariantList(m_tailNumberTypes);
}

QVariantList EKycStepTwoNotifier::accountListItems() const
{
    return toVariantList(m_accountList);
}

QVariantList EKycStepTwoNotifier::selectButtonModelItems() const
{
    return toVariantList(m_selectButtonModels);
}

QVariantList EKycStepTwoNotifier::accountListRowItems() const
{
    return toVariantList(accountListRows(m_accountList, getCurrentSelectedAccountLength(), m_selectingAccountNumber));
}

} // namespace ekyc
