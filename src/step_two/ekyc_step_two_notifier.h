#pragma once

#include "apis/models/response/search_special_account_response_model.h"
#include "components/ekyc_drop_down_button_model.h"
#include "foundation/change_notifier.h"
#include "step_two/account_list/ekyc_account_list_model.h"
#include "step_two/select_buttons/ekyc_step_two_select_button_model.h"

#include <QCoroTask>
#include <QVariantList>

namespace ekyc {

class StepTwoApi;
class EKycStepOneNotifier;
class Navigator;

// The account number step: the way chosen (the phone number or a wanted tail), the tail and its
// length range, the special numbers found grouped by length, the three busy flags and the
// resume step the screen was opened with. Shared for the whole run: leaving the screen keeps
// everything until the service confirms a choice.
class EKycStepTwoNotifier : public ekyc::ChangeNotifier {
    Q_OBJECT
    Q_PROPERTY(QString lastStep READ lastStep NOTIFY changed)
    // phoneNumberType or tailNumberType.
    Q_PROPERTY(QString specialNumberType READ specialNumberType NOTIFY changed)
    Q_PROPERTY(QString tailNumber READ tailNumber NOTIFY changed)
    // A search, or the confirmation of the phone number, is running.
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    // EKycDropDownButtonModel values: the length ranges of the tail search.
    Q_PROPERTY(QVariantList tailNumberTypes READ tailNumberTypeItems NOTIFY changed)
    Q_PROPERTY(int selectedTailNumberType READ selectedTailNumberType NOTIFY changed)
    // EKycAccountListModel values: every number of the last search, all lengths together.
    Q_PROPERTY(QVariantList accountList READ accountListItems NOTIFY changed)
    // The request that declines special numbers is running.
    Q_PROPERTY(bool isLoadingUnselectedAccount READ isLoadingUnselectedAccount NOTIFY changed)
    // `id` of the length group shown.
    Q_PROPERTY(int selectedEKycStepTwoSelectButtonIndex READ selectedEKycStepTwoSelectButtonIndex NOTIFY changed)
    // EKycStepTwoSelectButtonModel values: one per length group found, shortest first.
    Q_PROPERTY(QVariantList selectButtonModels READ selectButtonModelItems NOTIFY changed)
    // The number whose reservation is running; empty when none is.
    Q_PROPERTY(QString selectingAccountNumber READ selectingAccountNumber NOTIFY changed)
    // AccountListRow values: the table of the group shown.
    Q_PROPERTY(QVariantList accountListRows READ accountListRowItems NOTIFY changed)
    Q_PROPERTY(QString phoneNumberType READ phoneNumberType CONSTANT)
    Q_PROPERTY(QString tailNumberType READ tailNumberType CONSTANT)

public:
    struct Dependencies {
        StepTwoApi &api;
        // The phone number that the phone way confirms.
        const EKycStepOneNotifier &stepOne;
        Navigator &navigator;
    };

    static QString phoneNumberType() { return QStringLiteral("SPECIAL_NUMBER_TYPE_PHONE_NUMBER"); }
    static QString tailNumberType() { return QStringLiteral("SPECIAL_NUMBER_TYPE_TAIL_NUMBER"); }
    // Position in tailNumberTypes of the range a tail of `length` characters falls in.
    static int tailNumberTypeFor(qsizetype length);

    explicit EKycStepTwoNotifier(Dependencies dependencies, QObject *parent = nullptr);

    QString lastStep() const { return m_lastStep; }
    QString specialNumberType() const { return m_specialNumberType; }
    QString tailNumber() const { return m_tailNumber; }
    bool isLoading() const { return m_isLoading; }
    const QList<EKycDropDownButtonModel> &tailNumberTypes() const { return m_tailNumberTypes; }
    int selectedTailNumberType() const { return m_selectedTailNumberType; }
    const QList<EKycAccountListModel> &accountList() const { return m_accountList; }
    bool isLoadingUnselectedAccount() const { return m_isLoadingUnselectedAccount; }
    int selectedEKycStepTwoSelectButtonIndex() const { return m_selectedEKycStepTwoSelectButtonIndex; }
    const QList<EKycStepTwoSelectButtonModel> &selectButtonModels() const { return m_selectButtonModels; }
    QString selectingAccountNumber() const { return m_selectingAccountNumber; }

    Q_INVOKABLE void setLastStep(const QString &lastStep);
    Q_INVOKABLE void setSpecialNumberType(const QString &specialNumberType);
    // Stores without redrawing: the field already shows what was typed.
    void setTailNumber(const QString &tailNumber);
    void setIsLoading(bool isLoading);
    Q_INVOKABLE void setSelectedTailNumberType(int selectedTailNumberType);
    void setIsLoadingUnselectedAccount(bool isLoadingUnselectedAccount);
    Q_INVOKABLE void setSelectedEKycStepTwoSelectButtonIndex(int index);
    void setSelectingAccountNumber(const QString &accountNumber);

    // Puts the four length ranges in place, without redrawing.
    Q_INVOKABLE void initTailNumberTypeDropDownButtonList();
    // The length of the group shown; 0 when there is none.
    int getCurrentSelectedAccountLength() const;

    // The tail field changed: stores the tail and takes the range its length falls in.
    Q_INVOKABLE void onTailNumberChanged(const QString &text);

    // The screen's controls: run the operations below without waiting for them.
    Q_INVOKABLE void search();
    Q_INVOKABLE void reserve(const ekyc::EKycAccountListModel &account);
    Q_INVOKABLE void decline();

    // The main button: confirms the phone number as account number, or searches the tail.
    QCoro::Task<> searchSpecialAccount();
    QCoro::Task<> selectSpecialAccount(EKycAccountListModel account);
    QCoro::Task<> uselectedSpecialAccount();

    // After the service confirmed a choice: clears the step and opens where the application
    // continues, on top of the step.
    void navigateStep();
    // Back to a fresh step, except the resume step and the ranges; does not redraw.
    void clearData();

private:
    void takeSearchResult(const SearchSpecialAccountResponseModel::Data &data);
    QVariantList tailNumberTypeItems() const;
    QVariantList accountListItems() const;
    QVariantList selectButtonModelItems() const;
    QVariantList accountListRowItems() const;

    Dependencies m_deps;
    QString m_lastStep;
    QString m_specialNumberType = phoneNumberType();
    QString m_tailNumber;
    bool m_isLoading = false;
    QList<EKycDropDownButtonModel> m_tailNumberTypes;
    int m_selectedTailNumberType = 0;
    QList<EKycAccountListModel> m_accountList;
    bool m_isLoadingUnselectedAccount = false;
    int m_selectedEKycStepTwoSelectButtonIndex = 0;
    QList<EKycStepTwoSelectButtonModel> m_selectButtonModels;
    QString m_selectingAccountNumber;
};

} // namespace ekyc
