#pragma once

#include "apis/models/response/finish_response_model.h"
#include "shell/screen.h"

#include <QImage>

namespace ekyc {

// Which confirmation the OTP screen runs.
enum class OtpType { StepOne, StepFour };

// The typed way to name a screen with its arguments. The argument names are the screens'
// input properties.
namespace Routes {
Route stepOne();
Route otp(OtpType type, const QString &leadCode);
Route stepTwo(const QString &lastStep);
// The review of a document side the service accepted: the picture sent and what was read from it.
Route frontCameraReview(const QImage &image, const QString &name, const QString &pid, const QString &dob);
Route backCameraReview(const QImage &image, const QString &issueDate, const QString &doe, const QString &issueLoc,
                       const QString &type);
Route success(const FinishResponseModel &finishResponse);
Route screen(Screen::Id id); // a screen without arguments
} // namespace Routes

// The texts the OTP screen receives as `otpType`.
QString otpTypeText(OtpType type);

} // namespace ekyc
