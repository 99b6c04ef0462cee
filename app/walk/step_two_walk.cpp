#include "walk/walk_legs.h"

#include <QQuickItem>

#include "driver/screen_names.h"
#include "shell/ekyc_module.h"
#include "step_two/ekyc_step_two_notifier.h"
#include "walk/walk_driver.h"

namespace ekyc {

namespace Names = ScreenNames;

namespace walk_legs {

QCoro::Task<bool> stepTwo(WalkDriver &walk)
{
    using namespace Names::StepTwo;
    EKycStepTwoNotifier &stepTwo = walk.module().stepTwoNotifier();

    // Touching the tail field chooses the tail way; "Tìm kiếm" searches it.
    if (!walk.typeInto(tailNumber, QStringLiteral("68")) || !walk.tap(submit))
        co_return false;
    const bool searched = co_await walk.waitUntil([&] { return !stepTwo.isLoading(); });
    if (!searched || stepTwo.accountList().isEmpty()) {
        walk.saveScreen(QStringLiteral("EKycStepTwo-searched"));
        co_return walk.fail(QStringLiteral("the sandbox offered no special number for the tail 68"));
    }
    if (!walk.startPictureAt(tailWay) || !walk.saveScreenAndItsEnd(Screen::name(Screen::Id::EKycStepTwo)) ||
        !walk.tap(feeDetail))
        co_return false;
    const bool feesShown = co_await walk.waitUntil([&walk] { return walk.screens().find(Names::FeeModal::table); });
    if (!feesShown)
        co_return walk.fail(QStringLiteral("the fee schedule did not open"));
    if (!walk.saveScreen(QStringLiteral("FeeDetailModal")) || !walk.tap(Names::FeeModal::close))
        co_return false;
    const bool feesClosed = co_await walk.waitUntil([&walk] {
        QQuickItem *table = walk.screens().find(Names::FeeModal::table);
        return !table || !table->isVisible();
    });
    if (!feesClosed)
        co_return walk.fail(QStringLiteral("the fee schedule did not close"));

    // The longest numbers, as the table draws them: a tail of ten digits searches ten to
    // twelve, and the last group holds the twelve-digit ones.
    if (!walk.clear(tailNumber) || !walk.typeInto(tailNumber, QStringLiteral("6868686868")) || !walk.tap(submit))
        co_return false;
    const bool searchedLong = co_await walk.waitUntil([&] { return !stepTwo.isLoading(); });
    if (!searchedLong || stepTwo.selectButtonModels().isEmpty())
        co_return walk.fail(QStringLiteral("the sandbox offered no number of ten to twelve digits"));
    if (!walk.tap(group(stepTwo.selectButtonModels().last().id)))
        co_return false;
    const bool longShown = co_await walk.waitUntil([&] { return stepTwo.getCurrentSelectedAccountLength() == 12; });
    if (!longShown)
        co_return walk.fail(QStringLiteral("the twelve-digit numbers are not shown"));
    if (!walk.startPictureAt(groups) || !walk.saveScreen(QStringLiteral("EKycStepTwo-long-numbers")))
        co_return false;

    // Reserve the first number offered.
    co_return walk.tap(Names::in(accountRow(0), accountSelect));
}

QCoro::Task<bool> resumedStepTwo(WalkDriver &walk)
{
    co_return walk.saveScreen(Screen::name(Screen::Id::EKycStepTwo) + QStringLiteral("-resumed")) &&
        walk.tap(Names::StepTwo::decline);
}

} // namespace walk_legs

} // namespace ekyc
