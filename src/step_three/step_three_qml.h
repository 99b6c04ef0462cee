#pragma once

#include "shell/module_qml.h"
#include "step_three/document_capture_screen_state.h"
#include "step_three/document_review_actions.h"
#include "step_three/ekyc_step_three_notifier.h"

namespace ekyc {

struct EKycStepThreeNotifierForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::EKycStepThreeNotifier)
    QML_NAMED_ELEMENT(EKycStepThreeNotifier)
    QML_SINGLETON
public:
    static EKycStepThreeNotifier *create(QQmlEngine *engine, QJSEngine *)
    {
        return fromModule<&EKycModule::stepThreeNotifier>(engine);
    }
};

struct DocumentReviewActionsForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::DocumentReviewActions)
    QML_NAMED_ELEMENT(EKycStepThreeReview)
    QML_SINGLETON
public:
    static DocumentReviewActions *create(QQmlEngine *engine, QJSEngine *)
    {
        return fromModule<&EKycModule::documentReviewActions>(engine);
    }
};

// The screens read their state's camera and flags; QML never makes one.
struct DocumentCaptureScreenStateForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::DocumentCaptureScreenState)
    QML_ANONYMOUS
};

struct CameraScreenSessionForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::CameraScreenSession)
    QML_ANONYMOUS
};

struct CameraHandleForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::CameraHandle)
    QML_ANONYMOUS
};

} // namespace ekyc
