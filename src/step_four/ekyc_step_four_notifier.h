#pragma once

#include "apis/models/request/four_point_one_request_model.h"
#include "apis/models/request/four_point_two_request_model.h"
#include "apis/models/response/card_info_response_model.h"
#include "apis/models/response/lead_info_response_model.h"
#include "apis/models/response/lead_info_response_model_41.h"
#include "apis/models/response/province_response_model.h"
#include "apis/step_four_api.h"
#include "shell/change_notifier.h"
#include "step_four/components/cards/ekyc_card_model.h"
#include "utils/throttler.h"

#include <QCoroTask>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace ekyc {

class DialogService;
class Navigator;
class TimerSource;
class ToastHelper;

// The account-details step: the two leads and the two forms made from them, the places of the
// pickers, the card offer, the introducer lookup, every error line of both forms, and the busy
// flags of the two submissions and of the final OTP request. Shared for the whole run and never
// reset: a second visit draws what the first left until its loads replace the forms.
//
// Two things are kept in agreement whatever order the answers come in:
// - the 4.1 switch and the form's "isUseCurAddress": a 4.1 load takes the switch as the customer
//   last set it, and the switch's setter writes the form, so what is drawn is what is sent;
// - the card type after both 4.2 loads: the first card on offer, as when the lead answers first
//   (a lead that arrives after the list takes it too); the lead's own type when none is offered.
// The account purpose and the security question shown are always the ones the form sends: a
// lead's known code moves the drop-down to it, and a lead without one takes the one shown. The
// card's delivery sent is the one marked and checked (receiveCardAt), whatever the lead held.
class EKycStepFourNotifier : public ekyc::ChangeNotifier {
    Q_OBJECT
    // The 4.1 lead and both place lists have arrived (once; never false again).
    Q_PROPERTY(bool isLoadedLeadInfo41 READ isLoadedLeadInfo41 NOTIFY changed)
    // The 4.2 lead and both place lists have arrived (once; never false again).
    Q_PROPERTY(bool isLoadedLeadInfo42 READ isLoadedLeadInfo42 NOTIFY changed)
    // The last 4.1 load, or the last 4.2 lead or card list load, ended in a failure: the screen
    // offers to load again (retryFourPointOne / retryFourPointTwo). Cleared when that load starts.
    Q_PROPERTY(bool fourPointOneLoadFailed READ fourPointOneLoadFailed NOTIFY changed)
    Q_PROPERTY(bool fourPointTwoLoadFailed READ fourPointTwoLoadFailed NOTIFY changed)
    // The forms and leads as maps keyed by their wire names; empty before their first load.
    Q_PROPERTY(QVariantMap fourPointOneRequest READ fourPointOneRequestItem NOTIFY changed)
    Q_PROPERTY(QVariantMap fourPointTwoRequest READ fourPointTwoRequestItem NOTIFY changed)
    Q_PROPERTY(QVariantMap leadInfo41 READ leadInfo41Item NOTIFY changed)
    Q_PROPERTY(QVariantMap leadInfo42 READ leadInfo42Item NOTIFY changed)
    // The places, as the pickers take them: with wards, and with branches. Large, so they tell
    // only of their own changes and are not handed over again at every redraw.
    Q_PROPERTY(QList<ekyc::ProvinceInfos> provinceInfos READ provinceInfos NOTIFY placesChanged)
    Q_PROPERTY(QList<ekyc::ProvinceInfos> provinceInfosHasBrannch READ provinceInfosHasBrannch NOTIFY placesChanged)
    // The cards on offer as maps keyed by their wire names, in the service's order.
    Q_PROPERTY(QVariantList listCards READ listCardItems NOTIFY cardsChanged)
    // Position in listCards of the card the 4.2 form holds; -1 when none.
    Q_PROPERTY(int selectedCardIndex READ selectedCardIndex NOTIFY changed)
    // EKycDropDownButtonModel values: the account purposes and the card's security questions.
    Q_PROPERTY(QVariantList purposes READ purposeItems CONSTANT)
    Q_PROPERTY(QVariantList secretQuestions READ secretQuestionItems CONSTANT)
    // EKycCheckedButtonModel values: the rows of the two forms.
    Q_PROPERTY(QVariantList genders READ genderItems CONSTANT)
    Q_PROPERTY(QVariantList usCitizenAnswers READ usCitizenAnswerItems CONSTANT)
    Q_PROPERTY(QVariantList cardAnswers READ cardAnswerItems CONSTANT)
    Q_PROPERTY(QVariantList deliveryPlaces READ deliveryPlaceItems CONSTANT)
    // The marked positions of the 4.1 rows, from the form; -1 while none (or no form yet).
    Q_PROPERTY(int genderIndex READ genderIndex NOTIFY changed)
    Q_PROPERTY(int usCitizenIndex READ usCitizenIndex NOTIFY changed)
    // The security question the 4.2 form holds; the first one before the form exists.
    Q_PROPERTY(int selectedQuestionIndex READ selectedQuestionIndex NOTIFY changed)
    // The account number and opening fee lines of the 4.2 lead; empty before it has arrived.
    Q_PROPERTY(QString accountNumberText READ accountNumberText NOTIFY changed)
    Q_PROPERTY(QString openingFeeText READ openingFeeText NOTIFY changed)
    // EKycCardModel values of listCards, with their picture addresses.
    Q_PROPERTY(QVariantList cardModels READ cardModelItems NOTIFY cardsChanged)
    // The card list is on its way.
    Q_PROPERTY(bool isLoadingListCards READ isLoadingListCards NOTIFY changed)
    Q_PROPERTY(bool errorGender READ errorGender NOTIFY changed)
    Q_PROPERTY(bool usePermantAddressAsCurrentAddress READ usePermantAddressAsCurrentAddress NOTIFY changed)
    Q_PROPERTY(int selectedUsesIndex READ selectedUsesIndex NOTIFY changed)
    Q_PROPERTY(bool residentalFourPointOneAddressError READ residentalFourPointOneAddressError NOTIFY changed)
    Q_PROPERTY(bool currentFourPointOneCityError READ currentFourPointOneCityError NOTIFY changed)
    Q_PROPERTY(bool currentFourPointOneDistrictError READ currentFourPointOneDistrictError NOTIFY changed)
    Q_PROPERTY(bool currentFourPointOneWardError READ currentFourPointOneWardError NOTIFY changed)
    Q_PROPERTY(bool currentFourPointOneAddressError READ currentFourPointOneAddressError NOTIFY changed)
    // The online-banking user name may be edited.
    Q_PROPERTY(bool shouldEnableUserNameRegisterOrlune READ shouldEnableUserNameRegisterOrlune NOTIFY changed)
    Q_PROPERTY(QString errorUserName READ errorUserName NOTIFY changed)
    Q_PROPERTY(QString errorEmail READ errorEmail NOTIFY changed)
    // -1 not answered, 0 a debit card is wanted, 1 not.
    Q_PROPERTY(int openPrimeCard READ openPrimeCard NOTIFY changed)
    Q_PROPERTY(QString errCardRegister READ errCardRegister NOTIFY changed)
    // -1 not answered, 0 a virtual card as well, 1 not.
    Q_PROPERTY(int openVirtualCard READ openVirtualCard NOTIFY changed)
    Q_PROPERTY(QString errorVirtualCard READ errorVirtualCard NOTIFY changed)
    Q_PROPERTY(QString errorAnswerQuestion READ errorAnswerQuestion NOTIFY changed)
    // 0 the card goes to the current address, 1 to a branch.
    Q_PROPERTY(int receiveCardAt READ receiveCardAt NOTIFY changed)
    Q_PROPERTY(bool isReceiveAtCurrentAddressProvinceError READ isReceiveAtCurrentAddressProvinceError NOTIFY changed)
    Q_PROPERTY(bool isReceiveAtCurrentAddressDistrictError READ isReceiveAtCurrentAddressDistrictError NOTIFY changed)
    Q_PROPERTY(bool isReceiveAtCurrentAddressWardError READ isReceiveAtCurrentAddressWardError NOTIFY changed)
    Q_PROPERTY(bool isReceiveAtCurrentAddressAddressError READ isReceiveAtCurrentAddressAddressError NOTIFY changed)
    Q_PROPERTY(bool errorReceiveCardBrannchCode READ errorReceiveCardBrannchCode NOTIFY changed)
    // The introducer code as typed, the name the lookup found and its error line.
    Q_PROPERTY(QString daoNumber READ daoNumber NOTIFY changed)
    Q_PROPERTY(QString daoName READ daoName NOTIFY changed)
    Q_PROPERTY(QString errorDao READ errorDao NOTIFY changed)
    // A 4.1 or 4.2 submission is running.
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    // The final OTP request is running.
    Q_PROPERTY(bool isLoadingRegisterOTP READ isLoadingRegisterOTP NOTIFY changed)

public:
    struct Dependencies {
        // A fresh endpoint object for each call.
        std::function<StepFourApi()> makeApi;
        Navigator &navigator;
        DialogService &dialogs;
        ToastHelper &toasts;
        // The clock of the introducer lookup's delay.
        TimerSource &timers;
        // The service's address, ending with "/": the card pictures are fetched from there.
        QString baseUrl;
    };

    // The levels of an address picker's boxes, as the pick operations take them.
    enum PlaceLevel { City, District, Ward };
    Q_ENUM(PlaceLevel)

    // The introducer is looked up this long after the last time its field lost focus.
    static constexpr std::chrono::milliseconds daoLookupDelay{700};

    explicit EKycStepFourNotifier(Dependencies dependencies, QObject *parent = nullptr);

    // The late records: null (or empty) until their load has run. The forms are edited in place.
    const LeadInfoResponseModel41 *leadInfoResponseModel41() const { return opt(m_leadInfoResponseModel41); }
    LeadInfoResponseModel41 *leadInfoResponseModel41() { return opt(m_leadInfoResponseModel41); }
    const FourPointOneRequestModel *fourPointOneRequestModel() const { return opt(m_fourPointOneRequestModel); }
    FourPointOneRequestModel *fourPointOneRequestModel() { return opt(m_fourPointOneRequestModel); }
    const LeadInfoResponseModel *leadInfoResponseModel() const { return opt(m_leadInfoResponseModel); }
    const FourPointTwoRequestModel *fourPointTwoRequestModel() const { return opt(m_fourPointTwoRequestModel); }
    FourPointTwoRequestModel *fourPointTwoRequestModel() { return opt(m_fourPointTwoRequestModel); }
    const QList<ProvinceInfos> &provinceInfos() const { return m_provinceInfos; }
    const QList<ProvinceInfos> &provinceInfosHasBrannch() const { return m_provinceInfosHasBrannch; }

    bool isLoadedLeadInfo41() const { return m_isLoadedLeadInfo41; }
    bool isLoadedLeadInfo42() const { return m_isLoadedLeadInfo42; }
    bool fourPointOneLoadFailed() const { return m_leadLoad41Failed; }
    bool fourPointTwoLoadFailed() const { return m_leadLoad42Failed || m_cardListFailed; }
    const QList<EKycCard> &listCards() const { return m_listCards; }
    int selectedCardIndex() const;
    bool errorGender() const { return m_errorGender; }
    bool usePermantAddressAsCurrentAddress() const { return m_usePermantAddressAsCurrentAddress; }
    int selectedUsesIndex() const { return m_selectedUsesIndex; }
    bool residentalFourPointOneAddressError() const { return m_residentalFourPointOneAddressError; }
    bool currentFourPointOneCityError() const { return m_currentFourPointOneCityError; }
    bool currentFourPointOneDistrictError() const { return m_currentFourPointOneDistrictError; }
    bool currentFourPointOneWardError() const { return m_currentFourPointOneWardError; }
    bool currentFourPointOneAddressError() const { return m_currentFourPointOneAddressError; }
    bool shouldEnableUserNameRegisterOrlune() const { return m_shouldEnableUserNameRegisterOrlune; }
    QString errorUserName() const { return m_errorUserName; }
    QString errorEmail() const { return m_errorEmail; }
    int openPrimeCard() const { return m_openPrimeCard; }
    QString errCardRegister() const { return m_errCardRegister; }
    int openVirtualCard() const { return m_openVirtualCard; }
    QString errorVirtualCard() const { return m_errorVirtualCard; }
    QString errorAnswerQuestion() const { return m_errorAnswerQuestion; }
    int receiveCardAt() const { return m_receiveCardAt; }
    bool isReceiveAtCurrentAddressProvinceError() const { return m_isReceiveAtCurrentAddressProvinceError; }
    bool isReceiveAtCurrentAddressDistrictError() const { return m_isReceiveAtCurrentAddressDistrictError; }
    bool isReceiveAtCurrentAddressWardError() const { return m_isReceiveAtCurrentAddressWardError; }
    bool isReceiveAtCurrentAddressAddressError() const { return m_isReceiveAtCurrentAddressAddressError; }
    bool errorReceiveCardBrannchCode() const { return m_errorReceiveCardBrannchCode; }
    QString daoNumber() const { return m_daoNumber; }
    QString daoName() const { return m_daoName; }
    QString errorDao() const { return m_errorDao; }
    int genderIndex() const;
    int usCitizenIndex() const;
    int selectedQuestionIndex() const;
    QString accountNumberText() const;
    QString openingFeeText() const;
    bool isLoadingListCards() const { return m_isLoadingListCards; }
    bool isLoading() const { return m_isLoading; }
    bool isLoadingRegisterOTP() const { return m_isLoadingRegisterOTP; }

    // Each stores and redraws; those without an argument clear their error.
    Q_INVOKABLE void setIsLoading(bool isLoading);
    // Also the 4.1 form's "isUseCurAddress", so the switch drawn is the one sent.
    Q_INVOKABLE void setUsePermantAddressAsCurrentAddress(bool use);
    // Also the 4.1 form's purpose; a position outside the list is ignored.
    Q_INVOKABLE void setSelectedUsesIndex(int index);
    Q_INVOKABLE void setShouldEnableUserNameRegisterOrlune(bool enable);
    Q_INVOKABLE void setOpenPrimeCard(int answer);
    Q_INVOKABLE void setOpenVirtualCard(int answer);
    Q_INVOKABLE void setReceiveCardAt(int place);
    // Stores without redrawing: the field already shows what was typed.
    Q_INVOKABLE void setDaoNumber(const QString &daoNumber);
    Q_INVOKABLE void setIsReceiveAtCurrentAddressAddressError(bool error);
    Q_INVOKABLE void setCurrentFourPointOneAddressError(bool error);
    Q_INVOKABLE void setResidentalFourPointOneAddressError(bool error);
    Q_INVOKABLE void setErrorGender();
    Q_INVOKABLE void setCurrentFourPointOneCityError();
    Q_INVOKABLE void setCurrentFourPointOneDistrictError();
    Q_INVOKABLE void setCurrentFourPointOneWardError();
    Q_INVOKABLE void setIsReceiveAtCurrentAddressProvinceError();
    Q_INVOKABLE void setIsReceiveAtCurrentAddressDistrictError();
    Q_INVOKABLE void setIsReceiveAtCurrentAddressWardError();
    Q_INVOKABLE void setErrorReceiveCardBrannchCode();
    Q_INVOKABLE void setErrCardRegister();
    Q_INVOKABLE void setErrorVirtualCard();

    // Flips the 4.1 switch together with the form's flag.
    Q_INVOKABLE void checkUsePermantAddressAsCurrentAddress();

    // The screens' choices, picks and typing. Each writes the form (and, for the permanent
    // address, the 4.1 lead the picker restores from) and redraws, except the typing, which the
    // field already shows. Before the form's first load there is nothing to write: a choice then
    // only redraws, so the screen keeps showing what the holder has.
    Q_INVOKABLE void chooseGender(const QString &tag);
    Q_INVOKABLE void chooseUSCitizen(const QString &tag);
    Q_INVOKABLE void pickResidentialPlace(int level, const QString &code, const QString &name);
    Q_INVOKABLE void editResidentialAddress(const QString &text);
    Q_INVOKABLE void residentialAddressLostFocus();
    Q_INVOKABLE void pickCurrentPlace(int level, const QString &code, const QString &name);
    Q_INVOKABLE void editCurrentAddress(const QString &text);
    Q_INVOKABLE void currentAddressLostFocus();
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
    // Position 0 delivers the card to the current address, 1 at a branch.
    Q_INVOKABLE void chooseReceiveCardAt(int position);
    Q_INVOKABLE void pickHomePlace(int level, const QString &code, const QString &name);
    Q_INVOKABLE void editHomeAddress(const QString &text);
    Q_INVOKABLE void homeAddressLostFocus();
    // `clearsBranch`: a new province or district drops the chosen branch (a card is wanted, so the
    // branch is where it may be collected).
    Q_INVOKABLE void pickBranchPlace(int level, const QString &code, const QString &name, bool clearsBranch);
    Q_INVOKABLE void pickBranch(const QString &code, const QString &address);

    // The screens write one field of a form, or of the 4.1 lead, by its wire name, without a
    // redraw. False, with nothing changed, for a name the record does not have, a value of the
    // wrong type, or a record not loaded yet.
    Q_INVOKABLE bool setFourPointOneField(const QString &name, const QVariant &value);
    Q_INVOKABLE bool setFourPointTwoField(const QString &name, const QVariant &value);
    Q_INVOKABLE bool setLeadInfo41Field(const QString &name, const QVariant &value);

    // The 4.1 lead, then both place lists. A failure ends the load quietly, leaving the screen
    // on its placeholders.
    QCoro::Task<> loadLeadInfo41();
    // The 4.2 lead, then both place lists; fails with the failing call's error.
    QCoro::Task<> loadLeadInfo42();
    // A failure leaves the list as it was.
    QCoro::Task<> getListCards();
    // Looks up a code of 4 to 6 characters and puts the code into the 4.2 form. A failure
    // leaves the name and the error empty and the form as it was.
    QCoro::Task<> getDAO();

    Q_INVOKABLE bool validateFourPointOne();
    Q_INVOKABLE bool validateFourPointTwo();
    Q_INVOKABLE bool validateUsernameORLUNE();
    Q_INVOKABLE void validateEmail();
    Q_INVOKABLE static bool isEmailValid(const QString &email);

    // Validate, send and on acceptance open the next screen on top. The busy flag ends with the
    // request, also when it fails.
    QCoro::Task<> submitFourPointOne();
    QCoro::Task<> submitFourPointTwo();
    QCoro::Task<> registerOTPFinalStep();

    // The screens' moments and presses: run the operations above without waiting for them. A
    // press while its request is running is ignored.
    Q_INVOKABLE void enterFourPointOne();
    // Starts the 4.2 lead and the card list side by side.
    Q_INVOKABLE void enterFourPointTwo();
    // Loads again what failed, once: a press while nothing has failed (or the load runs) is ignored.
    Q_INVOKABLE void retryFourPointOne();
    Q_INVOKABLE void retryFourPointTwo();
    Q_INVOKABLE void continueFourPointOne();
    Q_INVOKABLE void continueFourPointTwo();
    Q_INVOKABLE void confirmFinalStep();
    // The introducer field lost focus: looks the code up once the field has stayed left for
    // daoLookupDelay.
    Q_INVOKABLE void daoFieldLostFocus();
    // The 4.2 screen is gone: a pending lookup is dropped.
    Q_INVOKABLE void cancelDaoLookup();

Q_SIGNALS:
    void placesChanged();
    void cardsChanged();

private:
    template <typename T> static T *opt(std::optional<T> &value) { return value ? &*value : nullptr; }
    template <typename T> static const T *opt(const std::optional<T> &value) { return value ? &*value : nullptr; }

    QCoro::Task<> loadPlaces();
    QCoro::Task<> loadLeadInfo42Quietly();
    void mapLeadInfo41();
    void mapLeadInfo42();
    // The card type that both 4.2 loads agree on: the first card on offer, else the lead's.
    void takeFirstCardType();
    void setEmailError();

    QVariantMap fourPointOneRequestItem() const;
    QVariantMap fourPointTwoRequestItem() const;
    QVariantMap leadInfo41Item() const;
    QVariantMap leadInfo42Item() const;
    QVariantList listCardItems() const;
    QVariantList purposeItems() const;
    QVariantList secretQuestionItems() const;
    QVariantList genderItems() const;
    QVariantList usCitizenAnswerItems() const;
    QVariantList cardAnswerItems() const;
    QVariantList deliveryPlaceItems() const;
    QVariantList cardModelItems() const;

    Dependencies m_deps;
    Debouncer m_daoLookup;
    int m_daoLookups = 0; // tells the latest lookup's answer from older ones still on their way

    std::optional<LeadInfoResponseModel41> m_leadInfoResponseModel41;
    std::optional<FourPointOneRequestModel> m_fourPointOneRequestModel;
    std::optional<LeadInfoResponseModel> m_leadInfoResponseModel;
    std::optional<FourPointTwoRequestModel> m_fourPointTwoRequestModel;
    QList<ProvinceInfos> m_provinceInfos;
    QList<ProvinceInfos> m_provinceInfosHasBrannch;
    bool m_isLoadedLeadInfo41 = false;
    bool m_isLoadedLeadInfo42 = false;
    bool m_leadLoad41Failed = false;
    bool m_leadLoad42Failed = false;
    bool m_cardListFailed = false;
    QList<EKycCard> m_listCards;
    bool m_errorGender = false;
    bool m_usePermantAddressAsCurrentAddress = true;
    int m_selectedUsesIndex = 0;
    bool m_residentalFourPointOneAddressError = false;
    bool m_currentFourPointOneCityError = false;
    bool m_currentFourPointOneDistrictError = false;
    bool m_currentFourPointOneWardError = false;
    bool m_currentFourPointOneAddressError = false;
    bool m_shouldEnableUserNameRegisterOrlune = true;
    QString m_errorUserName;
    QString m_errorEmail;
    int m_openPrimeCard = -1;
    QString m_errCardRegister;
    int m_openVirtualCard = -1;
    QString m_errorVirtualCard;
    QString m_errorAnswerQuestion;
    int m_receiveCardAt = 0;
    bool m_isReceiveAtCurrentAddressProvinceError = false;
    bool m_isReceiveAtCurrentAddressDistrictError = false;
    bool m_isReceiveAtCurrentAddressWardError = false;
    bool m_isReceiveAtCurrentAddressAddressError = false;
    bool m_errorReceiveCardBrannchCode = false;
    QString m_daoNumber;
    QString m_daoName;
    QString m_errorDao;
    bool m_isLoadingListCards = false;
    bool m_isLoading = false;
    bool m_isLoadingRegisterOTP = false;
};

} // namespace ekyc
