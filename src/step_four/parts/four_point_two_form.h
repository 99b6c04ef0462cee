#pragma once

#include "apis/models/request/four_point_two_request_model.h"
#include "apis/models/response/lead_info_response_model.h"
#include "apis/step_four_api.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace ekyc {

class CardOffer;
class DialogService;
class Navigator;
class StepFourPlaces;
class ToastHelper;

// The error lines of the card and services form.
struct FourPointTwoErrors {
    Q_GADGET
    Q_PROPERTY(QString errorUserName MEMBER errorUserName)
    Q_PROPERTY(QString errorEmail MEMBER errorEmail)
    Q_PROPERTY(QString errCardRegister MEMBER errCardRegister)
    Q_PROPERTY(QString errorVirtualCard MEMBER errorVirtualCard)
    Q_PROPERTY(QString errorAnswerQuestion MEMBER errorAnswerQuestion)
    Q_PROPERTY(bool isReceiveAtCurrentAddressProvinceError MEMBER isReceiveAtCurrentAddressProvinceError)
    Q_PROPERTY(bool isReceiveAtCurrentAddressDistrictError MEMBER isReceiveAtCurrentAddressDistrictError)
    Q_PROPERTY(bool isReceiveAtCurrentAddressWardError MEMBER isReceiveAtCurrentAddressWardError)
    Q_PROPERTY(bool isReceiveAtCurrentAddressAddressError MEMBER isReceiveAtCurrentAddressAddressError)
    Q_PROPERTY(bool errorReceiveCardBrannchCode MEMBER errorReceiveCardBrannchCode)

public:
    QString errorUserName;
    QString errorEmail;
    QString errCardRegister;
    QString errorVirtualCard;
    QString errorAnswerQuestion;
    bool isReceiveAtCurrentAddressProvinceError = false;
    bool isReceiveAtCurrentAddressDistrictError = false;
    bool isReceiveAtCurrentAddressWardError = false;
    bool isReceiveAtCurrentAddressAddressError = false;
    bool errorReceiveCardBrannchCode = false;

    bool operator==(const FourPointTwoErrors &) const = default;
};

// The card and services form (4.2): its lead, the form made from it, the answers to the card
// questions, where the card goes, the branch, the error lines and the submission.
//
// The card type after both 4.2 loads is the first card on offer, as when the lead answers first
// (a lead that arrives after the list takes it too); the lead's own type when none is offered.
// The security question shown is always the one the form sends, and the card's delivery sent is
// the one marked and checked (receiveCardAt), whatever the lead held.
class FourPointTwoForm : public QObject {
    Q_OBJECT
    // The lead and both place lists have arrived (once; never false again).
    Q_PROPERTY(bool isLoadedLeadInfo42 READ isLoadedLeadInfo42 NOTIFY formChanged)
    // The form and the lead as maps keyed by their wire names; empty before the first load.
    Q_PROPERTY(QVariantMap fourPointTwoRequest READ fourPointTwoRequestItem NOTIFY formChanged)
    Q_PROPERTY(QVariantMap leadInfo42 READ leadInfo42Item NOTIFY formChanged)
    // The online-banking user name may be edited.
    Q_PROPERTY(bool shouldEnableUserNameRegisterOrlune READ shouldEnableUserNameRegisterOrlune NOTIFY formChanged)
    // The account number and opening fee lines of the lead; empty before it has arrived.
    Q_PROPERTY(QString accountNumberText READ accountNumberText NOTIFY formChanged)
    Q_PROPERTY(QString openingFeeText READ openingFeeText NOTIFY formChanged)
    // The security question the form holds; the first one before the form exists.
    Q_PROPERTY(int selectedQuestionIndex READ selectedQuestionIndex NOTIFY formChanged)
    // Position among the cards on offer of the card the form holds; -1 when none.
    Q_PROPERTY(int selectedCardIndex READ selectedCardIndex NOTIFY formChanged)
    // CardAnswer values of the two card questions, and the Delivery marked.
    Q_PROPERTY(int openPrimeCard READ openPrimeCard NOTIFY choicesChanged)
    Q_PROPERTY(int openVirtualCard READ openVirtualCard NOTIFY choicesChanged)
    Q_PROPERTY(int receiveCardAt READ receiveCardAt NOTIFY choicesChanged)
    Q_PROPERTY(ekyc::FourPointTwoErrors errors READ errors NOTIFY errorsChanged)
    // The submission is running.
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY busyChanged)
    // Changes when the text fields must take the form's values and error lines again.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // EKycDropDownButtonModel values of the security questions; EKycCheckedButtonModel values of
    // the card questions' rows and of the delivery row.
    Q_PROPERTY(QVariantList secretQuestions READ secretQuestionItems CONSTANT)
    Q_PROPERTY(QVariantList cardAnswers READ cardAnswerItems CONSTANT)
    Q_PROPERTY(QVariantList deliveryPlaces READ deliveryPlaceItems CONSTANT)

public:
    // The answer to a card question, as the rows' positions give it.
    enum CardAnswer { Unanswered = -1, Yes = 0, No = 1 };
    Q_ENUM(CardAnswer)
    // Where the card is delivered, as the delivery row's positions give it.
    enum Delivery { AtCurrentAddress = 0, AtBranch = 1 };
    Q_ENUM(Delivery)

    struct Dependencies {
        std::function<StepFourApi()> makeApi;
        StepFourPlaces &places;
        CardOffer &cards;
        Navigator &navigator;
        DialogService &dialogs;
        ToastHelper &toasts;
    };

    explicit FourPointTwoForm(Dependencies dependencies, QObject *parent = nullptr);

    // Null until the first load has run. The form is edited in place.
    const LeadInfoResponseModel *leadInfoResponseModel() const { return opt(m_lead); }
    const FourPointTwoRequestModel *fourPointTwoRequestModel() const { return opt(m_request); }
    FourPointTwoRequestModel *fourPointTwoRequestModel() { return opt(m_request); }

    bool isLoadedLeadInfo42() const { return m_isLoaded; }
    // The last lead load ended in a failure. Cleared when a load starts.
    bool leadLoadFailed() const { return m_loadFailed; }
    bool shouldEnableUserNameRegisterOrlune() const { return m_shouldEnableUserNameRegisterOrlune; }
    QString accountNumberText() const;
    QString openingFeeText() const;
    int selectedQuestionIndex() const;
    int selectedCardIndex() const;
    int openPrimeCard() const { return m_openPrimeCard; }
    int openVirtualCard() const { return m_openVirtualCard; }
    int receiveCardAt() const { return m_receiveCardAt; }
    FourPointTwoErrors errors() const { return m_errors; }
    bool isLoading() const { return m_isLoading; }
    int revision() const { return m_revision; }

    // The screen's choices, picks and typing. Each writes the form and redraws, except the
    // typing, which the field already shows. Before the first load there is nothing to write: a
    // choice then only redraws, so the screen keeps showing what the form has.
    // Trimmed at both ends.
    Q_INVOKABLE void editUserName(const QString &text);
    Q_INVOKABLE void editEmail(const QString &text);
    // Position 0 wants a card. With exactly one card on offer it also takes or drops that card.
    Q_INVOKABLE void chooseOpenPrimeCard(int position);
    Q_INVOKABLE void chooseCard(int index);
    Q_INVOKABLE void chooseVirtualCard(int position);
    Q_INVOKABLE void chooseSecretQuestion(int index);
    // As typed.
    Q_INVOKABLE void editAnswerQuestion(const QString &text);
    Q_INVOKABLE void chooseReceiveCardAt(int position);
    Q_INVOKABLE void pickHomePlace(int level, const QString &code, const QString &name);
    Q_INVOKABLE void editHomeAddress(const QString &text);
    Q_INVOKABLE void homeAddressLostFocus();
    // `clearsBranch`: a new province or district drops the chosen branch (a card is wanted, so the
    // branch is where it may be collected).
    Q_INVOKABLE void pickBranchPlace(int level, const QString &code, const QString &name, bool clearsBranch);
    Q_INVOKABLE void pickBranch(const QString &code, const QString &address);
    // The introducer code the lookup settled on.
    void takeDaoCode(const QString &code);

    // The lead, then both place lists; fails with the failing call's error.
    QCoro::Task<> loadLeadInfo42();

    Q_INVOKABLE bool validateFourPointTwo();
    Q_INVOKABLE bool validateUsernameORLUNE();
    Q_INVOKABLE void validateEmail();
    Q_INVOKABLE static bool isEmailValid(const QString &email);

    // Validates, sends and on acceptance opens the confirmation on top. The busy flag ends with
    // the request, also when it fails.
    QCoro::Task<> submitFourPointTwo();

    // The lead load for the screen: a failure is kept for the screen to offer a retry.
    QCoro::Task<> enterFourPointTwo();
    // Loads the lead again after a failure; ignored otherwise.
    void retryFourPointTwo();
    // Ignored while the submission runs.
    Q_INVOKABLE void continueFourPointTwo();

Q_SIGNALS:
    void formChanged();
    void loadFailedChanged();
    void choicesChanged();
    void errorsChanged();
    void busyChanged();
    void revisionChanged();

private:
    template <typename T> static T *opt(std::optional<T> &value) { return value ? &*value : nullptr; }
    template <typename T> static const T *opt(const std::optional<T> &value) { return value ? &*value : nullptr; }

    void mapLeadInfo42();
    // The card type that both 4.2 loads agree on: the first card on offer, else the lead's.
    void takeFirstCardType();
    QString emailError() const;
    void setErrors(const FourPointTwoErrors &errors);
    void setIsLoading(bool isLoading);
    void redrawForm();

    QVariantMap fourPointTwoRequestItem() const;
    QVariantMap leadInfo42Item() const;
    QVariantList secretQuestionItems() const;
    QVariantList cardAnswerItems() const;
    QVariantList deliveryPlaceItems() const;

    Dependencies m_deps;
    std::optional<LeadInfoResponseModel> m_lead;
    std::optional<FourPointTwoRequestModel> m_request;
    bool m_isLoaded = false;
    bool m_loadFailed = false;
    bool m_shouldEnableUserNameRegisterOrlune = true;
    int m_openPrimeCard = Unanswered;
    int m_openVirtualCard = Unanswered;
    int m_receiveCardAt = AtCurrentAddress;
    FourPointTwoErrors m_errors;
    bool m_isLoading = false;
    int m_revision = 0;
};

} // namespace ekyc
