#include "shell/screen.h"

#include <QDebug>
#include <QMetaEnum>

namespace ekyc {

namespace Screen {

QString name(Id id)
{
    return QString::fromLatin1(QMetaEnum::fromType<Id>().valueToKey(int(id)));
}

std::optional<Id> fromName(const QString &name)
{
    bool known = false;
    const int value = QMetaEnum::fromType<Id>().keyToValue(name.toLatin1().constData(), &known);
    return known ? std::optional(Id(value)) : std::nullopt;
}

namespace {

// The step folder of the screen's view.
const char *folderOf(Id id)
{
    switch (id) {
    case Id::EKycStepOne:
        return "step_one";
    case Id::EKycOtp:
        return "ekyc_otp";
    case Id::EKycStepTwo:
        return "step_two";
    case Id::EKycStepThree:
    case Id::EKycStepThreeFrontCamera:
    case Id::EKycStepThreeFrontCameraReview:
    case Id::EKycStepThreeBackCamera:
    case Id::EKycStepThreeBackCameraReview:
    case Id::EKycStepThreeLivenessInstruction:
    case Id::EKycStepThreeLiveness:
        return "step_three";
    case Id::EKycStepFourPointOne:
    case Id::EKycStepFourPointTwo:
    case Id::EKycStepFourConfirm:
    case Id::EKycContract:
        return "step_four";
    case Id::EKycSuccess:
        return "success";
    case Id::EKycSearchableList:
        return "step_four/components/choose_address";
    }
    Q_UNREACHABLE();
}

} // namespace

QString viewPath(Id id)
{
    return QString::fromLatin1(folderOf(id)) + u'/' + name(id) + QStringLiteral(".qml");
}

bool inStepThree(Id id)
{
    return qstrcmp(folderOf(id), "step_three") == 0;
}

} // namespace Screen

QDebug operator<<(QDebug debug, const Route &route)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << Screen::name(route.screen) << route.arguments;
    return debug;
}

} // namespace ekyc
