#pragma once

#include "shell/module_qml.h"
#include "step_four/ekyc_step_four_notifier.h"

namespace ekyc {

struct EKycStepFourNotifierForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::EKycStepFourNotifier)
    QML_NAMED_ELEMENT(EKycStepFourNotifier)
    QML_SINGLETON
public:
    static EKycStepFourNotifier *create(QQmlEngine *engine, QJSEngine *)
    {
        return fromModule<&EKycModule::stepFourNotifier>(engine);
    }
};

// The parts the screens reach through the holder; QML never makes one.
struct StepFourPlacesForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::StepFourPlaces)
    QML_ANONYMOUS
};

struct FourPointOneFormForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::FourPointOneForm)
    QML_ANONYMOUS
};

struct FourPointTwoFormForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::FourPointTwoForm)
    QML_ANONYMOUS
};

struct CardOfferForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::CardOffer)
    QML_ANONYMOUS
};

struct IntroducerLookupForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::IntroducerLookup)
    QML_ANONYMOUS
};

struct FinalStepForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::FinalStep)
    QML_ANONYMOUS
};

struct FourPointOneErrorsForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::FourPointOneErrors)
    QML_VALUE_TYPE(fourPointOneErrors)
};

struct FourPointTwoErrorsForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::FourPointTwoErrors)
    QML_VALUE_TYPE(fourPointTwoErrors)
};

} // namespace ekyc
