#pragma once

#include <QObject>

namespace ekyc {

class EKycStepThreeNotifier;
class Navigator;

// The two buttons of the document review screens.
class DocumentReviewActions : public QObject {
    Q_OBJECT

public:
    DocumentReviewActions(EKycStepThreeNotifier &stepThree, Navigator &navigator, QObject *parent = nullptr);

    // "Chụp lại": the held picture goes, and the capture screen below shows again.
    Q_INVOKABLE void retake(bool front);
    // "Tiếp tục": the back side's capture after the front, the liveness instruction after the back;
    // the review stays below.
    Q_INVOKABLE void proceed(bool front);

private:
    EKycStepThreeNotifier &_stepThree;
    Navigator &_navigator;
};

} // namespace ekyc
