#pragma once

#include <QCoroTask>

namespace ekyc {

class WalkDriver;

// What the walk does on each screen of the script, up to the tap that starts the screen's
// request; the script checks where the flow goes on. One file per step holds its legs.
namespace walk_legs {

// Step one and the OTP screen, in both of its modes.
QCoro::Task<bool> stepOne(WalkDriver &walk);
QCoro::Task<bool> otp(WalkDriver &walk);
QCoro::Task<bool> finalOtp(WalkDriver &walk);

// Step two.
QCoro::Task<bool> stepTwo(WalkDriver &walk);
// The application comes back holding its special number: the customer keeps the phone number
// instead, and the flow goes on where the application stood.
QCoro::Task<bool> resumedStepTwo(WalkDriver &walk);

// Step three.
QCoro::Task<bool> stepThree(WalkDriver &walk);
QCoro::Task<bool> frontCamera(WalkDriver &walk);
QCoro::Task<bool> frontReview(WalkDriver &walk);
QCoro::Task<bool> backCamera(WalkDriver &walk);
QCoro::Task<bool> backReview(WalkDriver &walk);
QCoro::Task<bool> livenessInstruction(WalkDriver &walk);
QCoro::Task<bool> liveness(WalkDriver &walk);

// Step four.
QCoro::Task<bool> fourPointOne(WalkDriver &walk);
QCoro::Task<bool> fourPointTwo(WalkDriver &walk);
QCoro::Task<bool> confirmation(WalkDriver &walk);

} // namespace walk_legs

} // namespace ekyc
