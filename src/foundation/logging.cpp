#include "foundation/logging.h"

namespace ekyc {

Q_LOGGING_CATEGORY(lcShell, "ekyc.shell")
Q_LOGGING_CATEGORY(lcApi, "ekyc.api")
Q_LOGGING_CATEGORY(lcCamera, "ekyc.camera")
Q_LOGGING_CATEGORY(lcStepOne, "ekyc.step_one")
Q_LOGGING_CATEGORY(lcOtp, "ekyc.otp")
Q_LOGGING_CATEGORY(lcStepTwo, "ekyc.step_two")
Q_LOGGING_CATEGORY(lcStepThree, "ekyc.step_three")
Q_LOGGING_CATEGORY(lcStepFour, "ekyc.step_four")
Q_LOGGING_CATEGORY(lcIdentityChecks, "ekyc.identity_checks")

} // namespace ekyc
