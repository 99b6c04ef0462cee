#include "walk/walk_legs.h"

#include "driver/screen_names.h"
#include "ekyc_otp/ekyc_otp_notifier.h"
#include "shell/ekyc_module.h"
#include "specimen_card.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "walk/walk_driver.h"

namespace ekyc {

namespace Names = ScreenNames;

namespace {

// Types the sandbox's OTP into the shown OTP screen, pictures it as `picture` and confirms.
QCoro::Task<bool> enterOtp(WalkDriver &walk, const QString &picture)
{
    // The sandbox of the walk sends this OTP every time. The boxes move the focus on by
    // themselves, as the customer types. The first OTP screen gives way to step two, so one is
    // there at a time.
    if (!walk.typeInto(Names::Otp::box(1), QStringLiteral("123456")))
        co_return false;
    const bool complete = co_await walk.waitUntil([&walk] { return walk.module().otpNotifier().isOtpComplete(); });
    if (!complete)
        co_return walk.fail(QStringLiteral("the six digits typed do not fill the boxes"));
    co_return walk.saveScreen(picture) && walk.tap(Names::Otp::confirm);
}

} // namespace

namespace walk_legs {

QCoro::Task<bool> stepOne(WalkDriver &walk)
{
    using namespace Names::StepOne;
    // Numbers the rules refuse first, so that a picture shows both error lines: a short ID
    // number fails the submission, a phone number starting with 1 fails when the field is left.
    const bool typedWrong = walk.typeInto(phoneNumber, QStringLiteral("0912345678")) &&
                            walk.typeInto(idNumber, QStringLiteral("12345")) && walk.tap(submit) &&
                            walk.clear(phoneNumber) && walk.typeInto(phoneNumber, QStringLiteral("1912345678")) &&
                            walk.tapBlankArea();
    if (!typedWrong)
        co_return false;
    const EKycStepOneNotifier &stepOne = walk.module().stepOneNotifier();
    const bool refused = co_await walk.waitUntil(
        [&] { return !stepOne.phoneNumberError().isEmpty() && !stepOne.idNumberError().isEmpty(); });
    if (!refused)
        co_return walk.fail(QStringLiteral("the numbers the rules refuse were not refused"));
    if (!walk.saveScreen(QStringLiteral("EKycStepOne-errors")))
        co_return false;

    // The number of the card the documents camera shows, which the sandbox's reading of it answers with.
    const bool typedRight = walk.clear(phoneNumber) && walk.typeInto(phoneNumber, QStringLiteral("0912345678")) &&
                            walk.clear(idNumber) && walk.typeInto(idNumber, QString::fromUtf8(specimen_card::idNumber));
    const bool submitted =
        typedRight && walk.saveScreenAndItsEnd(Screen::name(Screen::Id::EKycStepOne)) && walk.tap(submit);
    co_return submitted;
}

QCoro::Task<bool> otp(WalkDriver &walk)
{
    co_return co_await enterOtp(walk, Screen::name(Screen::Id::EKycOtp));
}

QCoro::Task<bool> finalOtp(WalkDriver &walk)
{
    co_return co_await enterOtp(walk, Screen::name(Screen::Id::EKycOtp) + QStringLiteral("-final"));
}

} // namespace walk_legs

} // namespace ekyc
