#pragma once

#include "apis/models/response/finish_response_model.h"
#include "camera/camera_types.h"
#include "shell/screen.h"

#include <QMetaType>

Q_DECLARE_METATYPE(QList<CameraDescriptor>)

// Which confirmation the OTP screen runs.
enum class OtpType { StepOne, StepFour };

// The typed way to name a screen with its arguments. The argument names are the screens'
// input properties.
namespace Routes {
Route stepOne(const QList<CameraDescriptor> &cameras);
Route otp(OtpType type, const QString &leadCode);
Route stepTwo(const QString &lastStep);
Route success(const FinishResponseModel &finishResponse);
Route screen(Screen::Id id); // a screen without arguments
} // namespace Routes

// The texts the OTP screen receives as `otpType`.
QString otpTypeText(OtpType type);
