#include "shell/routes.h"

namespace ekyc {

namespace Routes {

Route stepOne()
{
    return {Screen::Id::EKycStepOne, {}};
}

Route otp(OtpType type, const QString &leadCode)
{
    return {Screen::Id::EKycOtp,
            {{QStringLiteral("otpType"), otpTypeText(type)}, {QStringLiteral("leadCode"), leadCode}}};
}

Route stepTwo(const QString &lastStep)
{
    return {Screen::Id::EKycStepTwo, {{QStringLiteral("lastStep"), lastStep}}};
}

Route frontCameraReview(const QImage &image, const QString &name, const QString &pid, const QString &dob)
{
    return {Screen::Id::EKycStepThreeFrontCameraReview,
            {{QStringLiteral("image"), QVariant::fromValue(image)},
             {QStringLiteral("name"), name},
             {QStringLiteral("pid"), pid},
             {QStringLiteral("dob"), dob}}};
}

Route backCameraReview(const QImage &image, const QString &issueDate, const QString &doe, const QString &issueLoc,
                       const QString &type)
{
    return {Screen::Id::EKycStepThreeBackCameraReview,
            {{QStringLiteral("image"), QVariant::fromValue(image)},
             {QStringLiteral("issueDate"), issueDate},
             {QStringLiteral("doe"), doe},
             {QStringLiteral("issueLoc"), issueLoc},
             {QStringLiteral("type"), type}}};
}

Route success(const FinishResponseModel &finishResponse)
{
    return {Screen::Id::EKycSuccess, {{QStringLiteral("finishResponse"), QVariant::fromValue(finishResponse)}}};
}

Route screen(Screen::Id id)
{
    return {id, {}};
}

} // namespace Routes

QString otpTypeText(OtpType type)
{
    return type == OtpType::StepOne ? QStringLiteral("OTP_STEP_ONE") : QStringLiteral("OTP_STEP_FOUR");
}

} // namespace ekyc
