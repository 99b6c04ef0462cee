#include "walk/walk_legs.h"

#include <QQuickItem>

#include "driver/screen_names.h"
#include "shell/ekyc_module.h"
#include "step_four/ekyc_step_four_notifier.h"
#include "walk/walk_driver.h"

namespace ekyc {

namespace Names = ScreenNames;

namespace {

// Whether the item's part of the window's picture holds more than one colour.
bool drawsMoreThanOneColour(const QImage &window, const QQuickItem &item)
{
    const QRectF scene = item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
    const qreal ratio = window.devicePixelRatio();
    const QRect area =
        QRect((scene.topLeft() * ratio).toPoint(), (scene.bottomRight() * ratio).toPoint()) & window.rect();
    if (area.isEmpty())
        return false;
    const QImage part = window.copy(area).convertToFormat(QImage::Format_RGB32);
    const QRgb first = part.pixel(0, 0);
    for (int y = 0; y < part.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(part.constScanLine(y));
        if (std::any_of(row, row + part.width(), [first](QRgb pixel) { return pixel != first; }))
            return true;
    }
    return false;
}

} // namespace

namespace walk_legs {

QCoro::Task<bool> fourPointOne(WalkDriver &walk)
{
    using namespace Names::FourPointOne;
    using Names::StepFourKit::checkedButton;
    const EKycStepFourNotifier &stepFour = walk.module().stepFourNotifier();
    const bool loaded = co_await walk.waitUntil([&] { return stepFour.isLoadedLeadInfo41(); });
    if (!loaded)
        co_return walk.fail(
            QStringLiteral("the 4.1 form never loaded (service at %1)").arg(walk.module().settings().baseUrl));
    if (!walk.tap(walk.onShownScreen(Names::in(gender, checkedButton(0)))) ||
        !walk.tap(walk.onShownScreen(Names::in(usCitizen, checkedButton(0)))))
        co_return false;
    // The taps scrolled the form; its picture starts at the step indicator.
    if (!walk.startPictureAt(walk.onShownScreen(indicator)) ||
        !walk.saveScreenAndItsEnd(Screen::name(Screen::Id::EKycStepFourPointOne)))
        co_return false;
    // The current address is another one for a while: its city found by a search without marks.
    if (!walk.tap(walk.onShownScreen(sameAddress)))
        co_return false;
    const bool city = co_await walk.pickOnSearchPage(Names::in(current, Names::Pickers::addressCity),
                                                     QStringLiteral("ha noi"), 0, true);
    if (!city)
        co_return false;
    const bool district = co_await walk.pickOnSearchPage(Names::in(current, Names::Pickers::addressDistrict), {}, 0);
    if (!district)
        co_return false;
    const bool ward = co_await walk.pickOnSearchPage(Names::in(current, Names::Pickers::addressWard), {}, 0);
    if (!ward)
        co_return false;
    const FourPointOneRequestModel *form = stepFour.fourPointOneRequestModel();
    if (!form || form->currentWardCode.isEmpty())
        co_return walk.fail(QStringLiteral("the current address picked on 4.1 is not in the form"));
    // Then the permanent address again, as most customers have it.
    co_return walk.tap(walk.onShownScreen(sameAddress)) && walk.pickDropDown(walk.onShownScreen(uses), 1) &&
        walk.tap(walk.onShownScreen(submit));
}

QCoro::Task<bool> fourPointTwo(WalkDriver &walk)
{
    using namespace Names::FourPointTwo;
    using Names::StepFourKit::checkedButton;
    const EKycStepFourNotifier &stepFour = walk.module().stepFourNotifier();
    const bool loaded =
        co_await walk.waitUntil([&] { return stepFour.isLoadedLeadInfo42() && !stepFour.isLoadingListCards(); });
    if (!loaded)
        co_return walk.fail(
            QStringLiteral("the 4.2 form never loaded (service at %1)").arg(walk.module().settings().baseUrl));
    if (!walk.saveScreen(Screen::name(Screen::Id::EKycStepFourPointTwo) + QStringLiteral("-account")))
        co_return false;
    // Continue on the untouched form first, for a picture of its error lines.
    if (!walk.tap(walk.onShownScreen(submit)))
        co_return false;
    // From the line above the e-mail, so that the e-mail's title stands clear of the top bar.
    if (!walk.startPictureAt(walk.onShownScreen(userNameLine)) ||
        !walk.saveScreen(Screen::name(Screen::Id::EKycStepFourPointTwo) + QStringLiteral("-errors")))
        co_return false;
    if (!walk.clear(walk.onShownScreen(email)) ||
        !walk.typeInto(walk.onShownScreen(email), QStringLiteral("khachhang@example.vn")) ||
        !walk.tap(walk.onShownScreen(Names::in(openCard, checkedButton(0)))))
        co_return false;
    const int cards = int(stepFour.listCards().size());
    if (cards > 1 && !walk.tap(walk.onShownScreen(Names::in(multipleCards, Names::StepFourKit::card(cards - 1)))))
        co_return false;
    const QString cardAnswers = Names::in(Names::FourPointTwo::virtualCard, Names::StepFourKit::virtualCardAnswers);
    if (!walk.tap(walk.onShownScreen(Names::in(cardAnswers, checkedButton(0)))) ||
        !walk.pickDropDown(
            walk.onShownScreen(Names::in(Names::FourPointTwo::virtualCard, Names::StepFourKit::secretQuestion)), 1) ||
        !walk.clear(walk.onShownScreen(Names::in(Names::FourPointTwo::virtualCard, Names::StepFourKit::answer))) ||
        !walk.typeInto(walk.onShownScreen(Names::in(Names::FourPointTwo::virtualCard, Names::StepFourKit::answer)),
                       QStringLiteral("Trường Tiểu học Kim Đồng")) ||
        !walk.tap(walk.onShownScreen(Names::in(receiveAt, checkedButton(0)))))
        co_return false;
    // The card choices from the section's title, so that the question over the answers shows whole, without the
    // toast of the first press over them.
    const bool toastGone =
        co_await walk.waitUntil([&] { return walk.screens().find(QStringLiteral("toast.0")) == nullptr; });
    if (!toastGone || !walk.startPictureAt(walk.onShownScreen(cardTitle)) ||
        !walk.saveScreen(Screen::name(Screen::Id::EKycStepFourPointTwo)))
        co_return false;
    // Where the card goes: the choice and the home address it was sent to.
    if (!walk.startPictureAt(walk.onShownScreen(delivery)) ||
        !walk.saveScreen(Screen::name(Screen::Id::EKycStepFourPointTwo) + QStringLiteral("-home")))
        co_return false;
    const bool city = co_await walk.pickOnSearchPage(Names::in(branch, Names::Pickers::branchCity), {}, 0);
    if (!city)
        co_return false;
    const bool place = co_await walk.pickOnSearchPage(Names::in(branch, Names::Pickers::branchBox), {}, 0);
    if (!place)
        co_return false;
    if (!walk.typeInto(walk.onShownScreen(dao), QStringLiteral("1234")) || !walk.tapBlankArea())
        co_return false;
    // The introducer is looked up a moment after the field is left.
    const bool found =
        co_await walk.waitUntil([&] { return !stepFour.daoName().isEmpty() || !stepFour.errorDao().isEmpty(); });
    if (!found || !stepFour.errorDao().isEmpty())
        co_return walk.fail(QStringLiteral("the introducer 1234 was not found: \"%1\"").arg(stepFour.errorDao()));
    // The branch just picked and its whole address, with the introducer below it: the form's end.
    walk.screens().scrollToEnd(walk.item(walk.onShownScreen(branch)));
    co_return walk.saveScreen(Screen::name(Screen::Id::EKycStepFourPointTwo) + QStringLiteral("-delivery")) &&
        walk.tap(walk.onShownScreen(submit));
}

QCoro::Task<bool> confirmation(WalkDriver &walk)
{
    using namespace Names::Confirm;
    if (!walk.saveScreenAndItsEnd(Screen::name(Screen::Id::EKycStepFourConfirm)))
        co_return false;
    // The contract first, its page loaded in the web view, then back to confirm.
    if (!walk.screens().clickLink(walk.item(walk.onShownScreen(contract)), QStringLiteral("contract")))
        co_return walk.fail(QStringLiteral("the confirmation draws no contract link"));
    const bool opened = co_await walk.waitUntil([&] { return walk.shownScreen() == Screen::Id::EKycContract; });
    if (!opened)
        co_return walk.fail(QStringLiteral("the contract link opened %1").arg(nameOf(walk.shownScreen())));
    QQuickItem *page = walk.item(walk.onShownScreen(Names::Contract::webView));
    if (!page)
        co_return false;
    const bool loaded = co_await walk.waitUntil(
        [&] { return !page->property("loading").toBool() && page->property("loadProgress").toInt() == 100; });
    if (!loaded)
        co_return walk.fail(QStringLiteral("the contract page never finished loading"));
    // A loaded page reaches the window a few frames later under the OpenGL renderer, which draws
    // through Chromium's compositor: until then the box is blank.
    const bool drawn = co_await walk.waitUntil([&] { return drawsMoreThanOneColour(walk.screens().grab(), *page); });
    if (!drawn)
        co_return walk.fail(QStringLiteral("the contract page loaded but never appeared in the window"));
    if (!walk.saveScreen(Screen::name(Screen::Id::EKycContract)) ||
        !walk.tap(walk.onShownScreen(Names::in(Names::Contract::agree, Names::Kit::actionButton))))
        co_return false;
    const bool back = co_await walk.waitUntil([&] { return walk.shownScreen() == Screen::Id::EKycStepFourConfirm; });
    if (!back)
        co_return walk.fail(QStringLiteral("\"Đồng ý\" on the contract went to %1").arg(nameOf(walk.shownScreen())));
    co_return walk.tap(walk.onShownScreen(Names::in(confirm, Names::Kit::actionButton)));
}

} // namespace walk_legs

} // namespace ekyc
