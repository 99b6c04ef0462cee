#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace ekyc {

// Every full screen of the flow. A screen is opened by its identifier and typed arguments
// (see Routes), never by a file name.
namespace Screen {
Q_NAMESPACE

enum class Id {
    EKycStepOne,
    EKycOtp,
    EKycStepTwo,
    EKycStepThree,
    EKycStepThreeFrontCamera,
    EKycStepThreeFrontCameraReview,
    EKycStepThreeBackCamera,
    EKycStepThreeBackCameraReview,
    EKycStepThreeLivenessInstruction,
    EKycStepThreeLiveness,
    EKycStepFourPointOne,
    EKycStepFourPointTwo,
    EKycStepFourConfirm,
    EKycContract,
    EKycSuccess,
    // The search page of the address and branch pickers, opened over a step-four form.
    EKycSearchableList,
};
Q_ENUM_NS(Id)

// The type name of the screen ("EKycStepOne"), also the name of its screenshot.
QString name(Id id);
// The screen of that type name; none for a name that is no screen's.
std::optional<Id> fromName(const QString &name);
// Where the screen's view lives inside the QML module, relative to the module's root.
QString viewPath(Id id);
// One of step three's screens, from its hub to the liveness video.
bool inStepThree(Id id);

} // namespace Screen

// One screen with the arguments it opens with (its initial properties).
struct Route {
    Screen::Id screen;
    QVariantMap arguments;

    bool operator==(const Route &) const = default;
};
QDebug operator<<(QDebug debug, const Route &route);

} // namespace ekyc
