#pragma once

#include "apis/step_four_api.h"
#include "step_four/parts/card_offer.h"
#include "step_four/parts/final_step.h"
#include "step_four/parts/four_point_one_form.h"
#include "step_four/parts/four_point_two_form.h"
#include "step_four/parts/introducer_lookup.h"
#include "step_four/parts/place_level.h"
#include "step_four/parts/step_four_places.h"

#include <QObject>

#include <functional>

namespace ekyc {

class DialogService;
class Navigator;
class TimerSource;
class ToastHelper;

// The account-details step, in its parts: the place lists, the personal-information form (4.1),
// the card and services form (4.2), the card offer, the introducer lookup and the final step.
// Shared for the whole run and never reset: a second visit draws what the first left until its
// loads replace the forms. The screens reach the parts through the properties below; each part
// tells only of its own changes, so a screen's binding is evaluated again only when its part
// changes.
class EKycStepFourNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(ekyc::StepFourPlaces *places READ placesPart CONSTANT)
    Q_PROPERTY(ekyc::FourPointOneForm *fourPointOne READ fourPointOnePart CONSTANT)
    Q_PROPERTY(ekyc::FourPointTwoForm *fourPointTwo READ fourPointTwoPart CONSTANT)
    Q_PROPERTY(ekyc::CardOffer *cards READ cardsPart CONSTANT)
    Q_PROPERTY(ekyc::IntroducerLookup *introducer READ introducerPart CONSTANT)
    Q_PROPERTY(ekyc::FinalStep *finalStep READ finalStepPart CONSTANT)
    // The last 4.2 lead or card list load ended in a failure: the screen offers to load again.
    Q_PROPERTY(bool fourPointTwoLoadFailed READ fourPointTwoLoadFailed NOTIFY fourPointTwoLoadFailedChanged)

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

    // The levels the pick operations take, under the names the screens use.
    enum PickLevel { City = PlaceLevel::City, District = PlaceLevel::District, Ward = PlaceLevel::Ward };
    Q_ENUM(PickLevel)

    explicit EKycStepFourNotifier(Dependencies dependencies, QObject *parent = nullptr);

    StepFourPlaces &places() { return m_places; }
    FourPointOneForm &fourPointOne() { return m_fourPointOne; }
    FourPointTwoForm &fourPointTwo() { return m_fourPointTwo; }
    CardOffer &cards() { return m_cards; }
    IntroducerLookup &introducer() { return m_introducer; }
    FinalStep &finalStep() { return m_finalStep; }

    bool fourPointTwoLoadFailed() const { return m_fourPointTwo.leadLoadFailed() || m_cards.loadFailed(); }

    // The screens' moments and presses that span parts.
    // Starts the 4.2 lead and the card list side by side.
    Q_INVOKABLE void enterFourPointTwo();
    // Only what failed: a card list that arrived is not asked for again.
    Q_INVOKABLE void retryFourPointTwo();

    // What the walk and the fault table read and press, as the screens would.
    bool isLoadedLeadInfo41() const { return m_fourPointOne.isLoadedLeadInfo41(); }
    bool isLoadedLeadInfo42() const { return m_fourPointTwo.isLoadedLeadInfo42(); }
    bool fourPointOneLoadFailed() const { return m_fourPointOne.fourPointOneLoadFailed(); }
    const FourPointOneRequestModel *fourPointOneRequestModel() const
    {
        return m_fourPointOne.fourPointOneRequestModel();
    }
    const FourPointTwoRequestModel *fourPointTwoRequestModel() const
    {
        return m_fourPointTwo.fourPointTwoRequestModel();
    }
    const QList<ProvinceInfos> &provinceInfosHasBrannch() const { return m_places.provinceInfosHasBrannch(); }
    const QList<EKycCard> &listCards() const { return m_cards.listCards(); }
    bool isLoadingListCards() const { return m_cards.isLoadingListCards(); }
    // A 4.1 or 4.2 submission is running.
    bool isLoading() const { return m_fourPointOne.isLoading() || m_fourPointTwo.isLoading(); }
    bool isLoadingRegisterOTP() const { return m_finalStep.isLoadingRegisterOTP(); }
    QString daoName() const { return m_introducer.daoName(); }
    QString errorDao() const { return m_introducer.errorDao(); }
    void enterFourPointOne() { m_fourPointOne.enterFourPointOne(); }
    void retryFourPointOne() { m_fourPointOne.retryFourPointOne(); }
    void continueFourPointOne() { m_fourPointOne.continueFourPointOne(); }
    void editEmail(const QString &text) { m_fourPointTwo.editEmail(text); }
    void chooseOpenPrimeCard(int position) { m_fourPointTwo.chooseOpenPrimeCard(position); }
    void pickBranchPlace(int level, const QString &code, const QString &name, bool clearsBranch)
    {
        m_fourPointTwo.pickBranchPlace(level, code, name, clearsBranch);
    }
    void pickBranch(const QString &code, const QString &address) { m_fourPointTwo.pickBranch(code, address); }
    void continueFourPointTwo() { m_fourPointTwo.continueFourPointTwo(); }
    void confirmFinalStep() { m_finalStep.confirmFinalStep(); }

Q_SIGNALS:
    void fourPointTwoLoadFailedChanged();

private:
    StepFourPlaces *placesPart() { return &m_places; }
    FourPointOneForm *fourPointOnePart() { return &m_fourPointOne; }
    FourPointTwoForm *fourPointTwoPart() { return &m_fourPointTwo; }
    CardOffer *cardsPart() { return &m_cards; }
    IntroducerLookup *introducerPart() { return &m_introducer; }
    FinalStep *finalStepPart() { return &m_finalStep; }

    StepFourPlaces m_places;
    CardOffer m_cards;
    FourPointOneForm m_fourPointOne;
    FourPointTwoForm m_fourPointTwo;
    IntroducerLookup m_introducer;
    FinalStep m_finalStep;
};

} // namespace ekyc
