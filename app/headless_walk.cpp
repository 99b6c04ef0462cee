#include "headless_walk.h"

#include "driver/accessibility_audit.h"
#include "driver/readability_audit.h"
#include "driver/screen_names.h"
#include "ekyc_otp/ekyc_otp_notifier.h"
#include "shell/ekyc_module.h"
#include "step_four/ekyc_step_four_notifier.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_three/ekyc_step_three_liveness_notifier.h"
#include "step_three/ekyc_step_three_notifier.h"
#include "step_two/ekyc_step_two_notifier.h"

#include <QDeadlineTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <coroutine>

namespace ekyc {

using namespace std::chrono_literals;
namespace Names = ScreenNames;

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

QString nameOf(std::optional<Screen::Id> screen)
{
    return screen ? Screen::name(*screen) : QStringLiteral("no screen");
}

// Resumes the walk from the event loop after `delay`. The walk never resumes inside a signal
// emission of an object that the walk itself owns and destroys.
struct Pause {
    std::chrono::milliseconds delay;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> walk) const
    {
        QTimer::singleShot(delay, [walk] { walk.resume(); });
    }
    void await_resume() const noexcept {}
};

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

Screen::Id HeadlessWalk::endOf(Script script)
{
    switch (script) {
    case Script::Whole:
        return Screen::Id::EKycSuccess;
    case Script::Interrupted:
    case Script::Resume:
        return Screen::Id::EKycStepFourPointTwo;
    }
    Q_UNREACHABLE();
}

QList<HeadlessWalk::Leg> HeadlessWalk::legs(Script script)
{
    static const QList<Leg> whole{
        {Screen::Id::EKycStepOne, &HeadlessWalk::walkStepOne,
         [](EKycModule &module) { return module.stepOneNotifier().isLoading(); }, Screen::Id::EKycOtp},
        {Screen::Id::EKycOtp, &HeadlessWalk::walkOtp,
         [](EKycModule &module) { return module.otpNotifier().isLoading(); }, Screen::Id::EKycStepTwo},
        {Screen::Id::EKycStepTwo, &HeadlessWalk::walkStepTwo,
         [](EKycModule &module) { return !module.stepTwoNotifier().selectingAccountNumber().isEmpty(); },
         Screen::Id::EKycStepThree},
        {Screen::Id::EKycStepThree, &HeadlessWalk::walkStepThree, [](EKycModule &) { return false; },
         Screen::Id::EKycStepThreeFrontCamera},
        {Screen::Id::EKycStepThreeFrontCamera, &HeadlessWalk::walkFrontCamera,
         [](EKycModule &module) { return module.stepThreeNotifier().isLoading(); },
         Screen::Id::EKycStepThreeFrontCameraReview},
        {Screen::Id::EKycStepThreeFrontCameraReview, &HeadlessWalk::walkFrontReview, [](EKycModule &) { return false; },
         Screen::Id::EKycStepThreeBackCamera},
        {Screen::Id::EKycStepThreeBackCamera, &HeadlessWalk::walkBackCamera,
         [](EKycModule &module) { return module.stepThreeNotifier().isLoading(); },
         Screen::Id::EKycStepThreeBackCameraReview},
        {Screen::Id::EKycStepThreeBackCameraReview, &HeadlessWalk::walkBackReview, [](EKycModule &) { return false; },
         Screen::Id::EKycStepThreeLivenessInstruction},
        {Screen::Id::EKycStepThreeLivenessInstruction, &HeadlessWalk::walkLivenessInstruction,
         [](EKycModule &) { return false; }, Screen::Id::EKycStepThreeLiveness},
        // Recording, then the upload: the button leaves "ready" for the eight seconds and the answer.
        {Screen::Id::EKycStepThreeLiveness, &HeadlessWalk::walkLiveness,
         [](EKycModule &module) {
             const auto state = module.stepThreeLivenessNotifier().captureButtonState();
             return state == EKycStepThreeLivenessNotifier::Recording ||
                    state == EKycStepThreeLivenessNotifier::Processing;
         },
         Screen::Id::EKycStepFourPointOne},
        {Screen::Id::EKycStepFourPointOne, &HeadlessWalk::walkFourPointOne,
         [](EKycModule &module) { return module.stepFourNotifier().isLoading(); }, Screen::Id::EKycStepFourPointTwo},
        {Screen::Id::EKycStepFourPointTwo, &HeadlessWalk::walkFourPointTwo,
         [](EKycModule &module) { return module.stepFourNotifier().isLoading(); }, Screen::Id::EKycStepFourConfirm},
        {Screen::Id::EKycStepFourConfirm, &HeadlessWalk::walkConfirm,
         [](EKycModule &module) { return module.stepFourNotifier().isLoadingRegisterOTP(); }, Screen::Id::EKycOtp},
        {Screen::Id::EKycOtp, &HeadlessWalk::walkFinalOtp,
         [](EKycModule &module) { return module.otpNotifier().isLoading(); }, Screen::Id::EKycSuccess},
    };
    switch (script) {
    case Script::Whole:
    case Script::Interrupted: // up to the 4.1 leg, which ends where this walk does
        return whole;
    case Script::Resume:
        return {whole.at(0),
                whole.at(1),
                {Screen::Id::EKycStepTwo, &HeadlessWalk::walkResumedStepTwo,
                 [](EKycModule &module) { return module.stepTwoNotifier().isLoadingUnselectedAccount(); },
                 Screen::Id::EKycStepFourPointTwo}};
    }
    Q_UNREACHABLE();
}

HeadlessWalk::HeadlessWalk(QQuickWindow &window, EKycModule &module, QDir outputDirectory, ShowFootage showFootage,
                           Script script)
    : m_module(module), m_driver(window), m_out(std::move(outputDirectory)), m_showFootage(std::move(showFootage)),
      m_script(script)
{
    QObject::connect(&m_module.navigator(), &StackNavigator::viewMissing,
                     [this](const QString &screen) { m_missingView = Screen::fromName(screen); });
}

QCoro::Task<bool> HeadlessWalk::run()
{
    if (!m_out.mkpath(QStringLiteral(".")))
        co_return fail(QStringLiteral("cannot create ") + m_out.path());
    // The screens act on the app being in front (a camera films only then): the walk's window takes
    // the focus first, as a person's first click in it gives it.
    m_driver.window().requestActivate();
    const bool active = co_await waitUntil([&] { return m_driver.window().isActive(); });
    if (!active)
        co_return fail(QStringLiteral("the walk's window never came to the front"));
    const Screen::Id end = endOf(m_script);
    std::optional<Screen::Id> at = shownScreen();
    // (No co_await inside a condition: GCC 12 loses the awaiting coroutine there.)
    for (const Leg &leg : legs(m_script)) {
        if (at != leg.screen)
            co_return fail(
                QStringLiteral("expected %1, the module shows %2").arg(Screen::name(leg.screen), nameOf(at)));
        const bool walked = co_await (this->*leg.walk)();
        if (!walked)
            co_return false;
        at = co_await leave(leg);
        if (!at)
            co_return fail(QStringLiteral("the flow stayed on %1 (service at %2)")
                               .arg(Screen::name(leg.screen), m_module.settings().baseUrl));
        if (at != leg.next)
            co_return fail(QStringLiteral("after %1 the walk expected %2, the flow went to %3")
                               .arg(Screen::name(leg.screen), Screen::name(leg.next), nameOf(at)));
        if (at == end)
            break;
    }
    if (at != end)
        co_return fail(QStringLiteral("the walk has no leg for %1").arg(nameOf(at)));
    // A walk that ends on the form waits for what the form loads, as a customer would.
    const EKycStepFourNotifier &stepFour = m_module.stepFourNotifier();
    bool settled = true;
    if (end == Screen::Id::EKycStepFourPointTwo)
        settled = co_await waitUntil([&] { return stepFour.isLoadedLeadInfo42() && !stepFour.isLoadingListCards(); });
    if (!settled)
        co_return fail(QStringLiteral("the 4.2 form never loaded"));
    if (!saveScreen(Screen::name(end)))
        co_return false;
    err() << "headless walk: reached " << Screen::name(end) << ", where this walk ends" << Qt::endl;
    co_return true;
}

QCoro::Task<bool> HeadlessWalk::walkStepOne()
{
    using namespace Names::StepOne;
    // Numbers the rules refuse first, so that a picture shows both error lines: a short ID
    // number fails the submission, a phone number starting with 1 fails when the field is left.
    const bool typedWrong = typeInto(phoneNumber, QStringLiteral("0912345678")) &&
                            typeInto(idNumber, QStringLiteral("12345")) && tap(submit) && clear(phoneNumber) &&
                            typeInto(phoneNumber, QStringLiteral("1912345678")) && tapBlankArea();
    if (!typedWrong)
        co_return false;
    const EKycStepOneNotifier &stepOne = m_module.stepOneNotifier();
    const bool refused =
        co_await waitUntil([&] { return !stepOne.phoneNumberError().isEmpty() && !stepOne.idNumberError().isEmpty(); });
    if (!refused)
        co_return fail(QStringLiteral("the numbers the rules refuse were not refused"));
    if (!saveScreen(QStringLiteral("EKycStepOne-errors")))
        co_return false;

    const bool typedRight = clear(phoneNumber) && typeInto(phoneNumber, QStringLiteral("0912345678")) &&
                            clear(idNumber) && typeInto(idNumber, QStringLiteral("079123456789"));
    const bool submitted = typedRight && saveScreen(Screen::name(Screen::Id::EKycStepOne)) && tap(submit);
    co_return submitted;
}

QCoro::Task<bool> HeadlessWalk::walkOtp()
{
    co_return co_await enterOtp(Screen::name(Screen::Id::EKycOtp));
}

QCoro::Task<bool> HeadlessWalk::walkFinalOtp()
{
    co_return co_await enterOtp(Screen::name(Screen::Id::EKycOtp) + QStringLiteral("-final"));
}

QCoro::Task<bool> HeadlessWalk::enterOtp(const QString &picture)
{
    // The sandbox of the walk sends this OTP every time. The boxes move the focus on by
    // themselves, as the customer types. The first OTP screen gives way to step two, so one is
    // there at a time.
    if (!typeInto(Names::Otp::box(1), QStringLiteral("123456")))
        co_return false;
    const bool complete = co_await waitUntil([this] { return m_module.otpNotifier().isOtpComplete(); });
    if (!complete)
        co_return fail(QStringLiteral("the six digits typed do not fill the boxes"));
    co_return saveScreen(picture) && tap(Names::Otp::confirm);
}

QCoro::Task<bool> HeadlessWalk::walkStepTwo()
{
    using namespace Names::StepTwo;
    EKycStepTwoNotifier &stepTwo = m_module.stepTwoNotifier();

    // Touching the tail field chooses the tail way; "Tìm kiếm" searches it.
    if (!typeInto(tailNumber, QStringLiteral("68")) || !tap(submit))
        co_return false;
    const bool searched = co_await waitUntil([&] { return !stepTwo.isLoading(); });
    if (!searched || stepTwo.accountList().isEmpty()) {
        saveScreen(QStringLiteral("EKycStepTwo-searched"));
        co_return fail(QStringLiteral("the sandbox offered no special number for the tail 68"));
    }
    m_driver.scrollToTop(item(tailWay));
    if (!saveScreen(Screen::name(Screen::Id::EKycStepTwo)) || !tap(feeDetail))
        co_return false;
    const bool feesShown = co_await waitUntil([this] { return m_driver.find(Names::FeeModal::table); });
    if (!feesShown)
        co_return fail(QStringLiteral("the fee schedule did not open"));
    if (!saveScreen(QStringLiteral("FeeDetailModal")) || !tap(Names::FeeModal::close))
        co_return false;
    const bool feesClosed = co_await waitUntil([this] {
        QQuickItem *table = m_driver.find(Names::FeeModal::table);
        return !table || !table->isVisible();
    });
    if (!feesClosed)
        co_return fail(QStringLiteral("the fee schedule did not close"));

    // The longest numbers, as the table draws them: a tail of ten digits searches ten to
    // twelve, and the last group holds the twelve-digit ones.
    if (!clear(tailNumber) || !typeInto(tailNumber, QStringLiteral("6868686868")) || !tap(submit))
        co_return false;
    const bool searchedLong = co_await waitUntil([&] { return !stepTwo.isLoading(); });
    if (!searchedLong || stepTwo.selectButtonModels().isEmpty())
        co_return fail(QStringLiteral("the sandbox offered no number of ten to twelve digits"));
    if (!tap(group(stepTwo.selectButtonModels().last().id)))
        co_return false;
    const bool longShown = co_await waitUntil([&] { return stepTwo.getCurrentSelectedAccountLength() == 12; });
    if (!longShown)
        co_return fail(QStringLiteral("the twelve-digit numbers are not shown"));
    m_driver.scrollToTop(item(groups));
    if (!saveScreen(QStringLiteral("EKycStepTwo-long-numbers")))
        co_return false;

    // Reserve the first number offered.
    co_return tap(Names::in(accountRow(0), accountSelect));
}

QCoro::Task<bool> HeadlessWalk::walkResumedStepTwo()
{
    co_return saveScreen(Screen::name(Screen::Id::EKycStepTwo) + QStringLiteral("-resumed")) &&
        tap(Names::StepTwo::decline);
}

QCoro::Task<bool> HeadlessWalk::walkStepThree()
{
    co_return saveScreen(Screen::name(Screen::Id::EKycStepThree)) && tap(Names::StepThree::start);
}

QCoro::Task<bool> HeadlessWalk::walkFrontCamera()
{
    using namespace Names::Capture;
    const EKycStepThreeNotifier &stepThree = m_module.stepThreeNotifier();
    // The back side first: the front screen refuses it on the device, and the picture shows why.
    const bool backShown = co_await showDocument(QStringLiteral("back.png"));
    if (!backShown)
        co_return false;
    const bool refused = co_await captureUntil([&] { return stepThree.isCaptureFrontCameraError(); });
    if (!refused)
        co_return fail(QStringLiteral("the front screen did not refuse the back side"));
    if (stepThree.captureFrontCameraErrorMessage() != QStringLiteral("Hãy sử dụng đúng mặt giấy tờ tùy thân"))
        co_return fail(QStringLiteral("the front screen refused the back side with \"%1\"")
                           .arg(stepThree.captureFrontCameraErrorMessage()));
    if (!saveScreen(Screen::name(Screen::Id::EKycStepThreeFrontCamera)))
        co_return false;
    const bool frontShown = co_await showDocument(QStringLiteral("front.png"));
    if (!frontShown)
        co_return false;
    const bool sent =
        co_await captureUntil([&] { return stepThree.isLoading() || !stepThree.isCaptureFrontCameraError(); });
    co_return sent ||
        fail(QStringLiteral("the front side was not accepted: \"%1\"").arg(stepThree.captureFrontCameraErrorMessage()));
}

QCoro::Task<bool> HeadlessWalk::walkFrontReview()
{
    co_return saveScreen(Screen::name(Screen::Id::EKycStepThreeFrontCameraReview)) &&
        tap(onShownScreen(Names::Review::proceed));
}

QCoro::Task<bool> HeadlessWalk::walkBackCamera()
{
    const EKycStepThreeNotifier &stepThree = m_module.stepThreeNotifier();
    const bool backShown = co_await showDocument(QStringLiteral("back.png"));
    if (!backShown || !saveScreen(Screen::name(Screen::Id::EKycStepThreeBackCamera)))
        co_return false;
    const bool sent =
        co_await captureUntil([&] { return stepThree.isLoading() || stepThree.isCaptureBackCameraError(); });
    if (!sent)
        co_return fail(QStringLiteral("the back screen never classified the back side"));
    co_return !stepThree.isCaptureBackCameraError() ||
        fail(QStringLiteral("the back side was refused: \"%1\"").arg(stepThree.captureBackCameraErrorMessage()));
}

QCoro::Task<bool> HeadlessWalk::walkBackReview()
{
    co_return saveScreen(Screen::name(Screen::Id::EKycStepThreeBackCameraReview)) &&
        tap(onShownScreen(Names::Review::proceed));
}

QCoro::Task<bool> HeadlessWalk::walkLivenessInstruction()
{
    co_return saveScreen(Screen::name(Screen::Id::EKycStepThreeLivenessInstruction)) &&
        tap(Names::LivenessInstruction::start);
}

QCoro::Task<bool> HeadlessWalk::walkLiveness()
{
    const QString problem = m_showFootage(1, QStringLiteral("face_fill.mp4"));
    if (!problem.isEmpty())
        co_return fail(problem);
    const EKycStepThreeLivenessNotifier &liveness = m_module.stepThreeLivenessNotifier();
    // The face checks guide the customer until one face fills the oval; then the button is ready.
    const bool ready =
        co_await waitUntil([&] { return liveness.captureButtonState() == EKycStepThreeLivenessNotifier::Ready; });
    if (!ready)
        co_return fail(QStringLiteral("the face never made the button ready (last guidance \"%1\")")
                           .arg(liveness.livenessMessage()));
    co_return saveScreen(Screen::name(Screen::Id::EKycStepThreeLiveness)) && tap(Names::Liveness::capture);
}

QCoro::Task<bool> HeadlessWalk::walkFourPointOne()
{
    using namespace Names::FourPointOne;
    using Names::StepFourKit::checkedButton;
    const EKycStepFourNotifier &stepFour = m_module.stepFourNotifier();
    const bool loaded = co_await waitUntil([&] { return stepFour.isLoadedLeadInfo41(); });
    if (!loaded)
        co_return fail(QStringLiteral("the 4.1 form never loaded (service at %1)").arg(m_module.settings().baseUrl));
    if (!tap(onShownScreen(Names::in(gender, checkedButton(0)))) ||
        !tap(onShownScreen(Names::in(usCitizen, checkedButton(0)))) ||
        !saveScreen(Screen::name(Screen::Id::EKycStepFourPointOne)))
        co_return false;
    // The current address is another one for a while: its city found by a search without marks.
    if (!tap(onShownScreen(sameAddress)))
        co_return false;
    const bool city =
        co_await pickOnSearchPage(Names::in(current, Names::Pickers::addressCity), QStringLiteral("ha noi"), 0, true);
    if (!city)
        co_return false;
    const bool district = co_await pickOnSearchPage(Names::in(current, Names::Pickers::addressDistrict), {}, 0);
    if (!district)
        co_return false;
    const bool ward = co_await pickOnSearchPage(Names::in(current, Names::Pickers::addressWard), {}, 0);
    if (!ward)
        co_return false;
    const FourPointOneRequestModel *form = stepFour.fourPointOneRequestModel();
    if (!form || form->currentWardCode.isEmpty())
        co_return fail(QStringLiteral("the current address picked on 4.1 is not in the form"));
    // Then the permanent address again, as most customers have it.
    co_return tap(onShownScreen(sameAddress)) && pickDropDown(onShownScreen(uses), 1) && tap(onShownScreen(submit));
}

QCoro::Task<bool> HeadlessWalk::walkFourPointTwo()
{
    using namespace Names::FourPointTwo;
    using Names::StepFourKit::checkedButton;
    const EKycStepFourNotifier &stepFour = m_module.stepFourNotifier();
    const bool loaded =
        co_await waitUntil([&] { return stepFour.isLoadedLeadInfo42() && !stepFour.isLoadingListCards(); });
    if (!loaded)
        co_return fail(QStringLiteral("the 4.2 form never loaded (service at %1)").arg(m_module.settings().baseUrl));
    if (!saveScreen(Screen::name(Screen::Id::EKycStepFourPointTwo) + QStringLiteral("-account")))
        co_return false;
    // Continue on the untouched form first, for a picture of its error lines.
    if (!tap(onShownScreen(submit)))
        co_return false;
    m_driver.scrollToTop(item(onShownScreen(email)));
    if (!saveScreen(Screen::name(Screen::Id::EKycStepFourPointTwo) + QStringLiteral("-errors")))
        co_return false;
    if (!clear(onShownScreen(email)) || !typeInto(onShownScreen(email), QStringLiteral("khachhang@example.vn")) ||
        !tap(onShownScreen(Names::in(openCard, checkedButton(0)))))
        co_return false;
    const int cards = int(stepFour.listCards().size());
    if (cards > 1 && !tap(onShownScreen(Names::in(multipleCards, Names::StepFourKit::card(cards - 1)))))
        co_return false;
    const QString cardAnswers = Names::in(Names::FourPointTwo::virtualCard, Names::StepFourKit::virtualCardAnswers);
    if (!tap(onShownScreen(Names::in(cardAnswers, checkedButton(0)))) ||
        !pickDropDown(onShownScreen(Names::in(Names::FourPointTwo::virtualCard, Names::StepFourKit::secretQuestion)),
                      1) ||
        !clear(onShownScreen(Names::in(Names::FourPointTwo::virtualCard, Names::StepFourKit::answer))) ||
        !typeInto(onShownScreen(Names::in(Names::FourPointTwo::virtualCard, Names::StepFourKit::answer)),
                  QStringLiteral("Trường Tiểu học Kim Đồng")) ||
        !tap(onShownScreen(Names::in(receiveAt, checkedButton(0)))))
        co_return false;
    // The card choices, without the toast of the first press over them.
    const bool toastGone = co_await waitUntil([&] { return m_driver.find(QStringLiteral("toast.0")) == nullptr; });
    m_driver.scrollToTop(item(onShownScreen(openCard)));
    if (!toastGone || !saveScreen(Screen::name(Screen::Id::EKycStepFourPointTwo)))
        co_return false;
    const bool city = co_await pickOnSearchPage(Names::in(branch, Names::Pickers::branchCity), {}, 0);
    if (!city)
        co_return false;
    const bool place = co_await pickOnSearchPage(Names::in(branch, Names::Pickers::branchBox), {}, 0);
    if (!place)
        co_return false;
    if (!typeInto(onShownScreen(dao), QStringLiteral("1234")) || !tapBlankArea())
        co_return false;
    // The introducer is looked up a moment after the field is left.
    const bool found =
        co_await waitUntil([&] { return !stepFour.daoName().isEmpty() || !stepFour.errorDao().isEmpty(); });
    if (!found || !stepFour.errorDao().isEmpty())
        co_return fail(QStringLiteral("the introducer 1234 was not found: \"%1\"").arg(stepFour.errorDao()));
    m_driver.scrollToTop(item(onShownScreen(delivery)));
    co_return saveScreen(Screen::name(Screen::Id::EKycStepFourPointTwo) + QStringLiteral("-delivery")) &&
        tap(onShownScreen(submit));
}

QCoro::Task<bool> HeadlessWalk::walkConfirm()
{
    using namespace Names::Confirm;
    if (!saveScreen(Screen::name(Screen::Id::EKycStepFourConfirm)))
        co_return false;
    // The contract first, its page loaded in the web view, then back to confirm.
    if (!m_driver.clickLink(item(onShownScreen(contract)), QStringLiteral("contract")))
        co_return fail(QStringLiteral("the confirmation draws no contract link"));
    const bool opened = co_await waitUntil([&] { return shownScreen() == Screen::Id::EKycContract; });
    if (!opened)
        co_return fail(QStringLiteral("the contract link opened %1").arg(nameOf(shownScreen())));
    QQuickItem *page = item(onShownScreen(Names::Contract::webView));
    if (!page)
        co_return false;
    const bool loaded = co_await waitUntil(
        [&] { return !page->property("loading").toBool() && page->property("loadProgress").toInt() == 100; });
    if (!loaded)
        co_return fail(QStringLiteral("the contract page never finished loading"));
    // A loaded page reaches the window a few frames later under the OpenGL renderer, which draws
    // through Chromium's compositor: until then the box is blank.
    const bool drawn = co_await waitUntil([&] { return drawsMoreThanOneColour(m_driver.grab(), *page); });
    if (!drawn)
        co_return fail(QStringLiteral("the contract page loaded but never appeared in the window"));
    if (!saveScreen(Screen::name(Screen::Id::EKycContract)) ||
        !tap(onShownScreen(Names::in(Names::Contract::agree, Names::Kit::actionButton))))
        co_return false;
    const bool back = co_await waitUntil([&] { return shownScreen() == Screen::Id::EKycStepFourConfirm; });
    if (!back)
        co_return fail(QStringLiteral("\"Đồng ý\" on the contract went to %1").arg(nameOf(shownScreen())));
    co_return tap(onShownScreen(Names::in(confirm, Names::Kit::actionButton)));
}

QCoro::Task<bool> HeadlessWalk::pickOnSearchPage(const QString &box, const QString &filter, int row, bool picture)
{
    const QString form = m_module.navigator().currentScreen();
    if (!tap(onShownScreen(box)))
        co_return false;
    const bool opened = co_await waitUntil([&] { return shownScreen() == Screen::Id::EKycSearchableList; });
    if (!opened)
        co_return fail(QStringLiteral("%1 opened no search page").arg(box));
    if (!filter.isEmpty() && !typeInto(onShownScreen(Names::SearchableList::search), filter))
        co_return false;
    const QString entry = onShownScreen(Names::SearchableList::entry(row));
    const bool listed = co_await waitUntil([&] { return m_driver.find(entry) != nullptr; });
    if (!listed)
        co_return fail(QStringLiteral("the search page of %1 lists no entry %2").arg(box).arg(row));
    if (picture && !saveScreen(Screen::name(Screen::Id::EKycSearchableList)))
        co_return false;
    if (!tap(entry))
        co_return false;
    const bool back = co_await waitUntil([&] { return m_module.navigator().currentScreen() == form; });
    co_return back || fail(QStringLiteral("the search page of %1 did not return to %2").arg(box, form));
}

bool HeadlessWalk::pickDropDown(const QString &path, int row)
{
    if (!tap(Names::in(path, Names::Kit::dropDownBox)))
        return false;
    m_driver.settle();
    // The open list lives in the window's overlay, outside every screen.
    return tap(Names::Kit::dropDownEntry(row));
}

QCoro::Task<bool> HeadlessWalk::showDocument(const QString &footage)
{
    const QString problem = m_showFootage(0, footage);
    if (!problem.isEmpty())
        co_return fail(problem);
    QQuickItem *preview = item(onShownScreen(Names::Capture::preview));
    if (!preview)
        co_return false;
    // A few frames after the switch, the preview and the latest frame hold the new footage.
    const int shown = preview->property("framesShown").toInt();
    const bool drawn = co_await waitUntil([&] { return preview->property("framesShown").toInt() >= shown + 3; });
    co_return drawn || fail(QStringLiteral("the camera preview shows no frames"));
}

QCoro::Task<bool> HeadlessWalk::captureUntil(std::function<bool()> classified)
{
    const QDeadlineTimer deadline(std::chrono::seconds(30));
    while (!deadline.hasExpired()) {
        if (!tap(onShownScreen(Names::Capture::button)))
            co_return false;
        // The classification answers within the press; an upload it starts then runs.
        if (classified())
            co_return true;
        co_await Pause{100ms};
    }
    co_return false;
}

QCoro::Task<std::optional<Screen::Id>> HeadlessWalk::leave(const Leg &leg)
{
    // The leg's last tap has started its request; the flow moves on, if at all, when the answer
    // is handled, in the same turn of the event loop that ends the request.
    m_missingView.reset();
    const bool answered =
        co_await waitUntil([&] { return m_missingView || shownScreen() != leg.screen || !leg.busy(m_module); });
    if (m_missingView) {
        err() << "headless walk: the flow goes on at " << Screen::name(*m_missingView)
              << ", which this build does not show yet" << Qt::endl;
        co_return m_missingView;
    }
    if (!answered || shownScreen() == leg.screen) {
        saveScreen(Screen::name(leg.screen) + QStringLiteral("-submitted"));
        co_return std::nullopt;
    }
    m_driver.settle();
    co_return shownScreen();
}

QCoro::Task<bool> HeadlessWalk::waitUntil(std::function<bool()> condition)
{
    const QDeadlineTimer deadline(std::chrono::minutes(2));
    while (!condition()) {
        if (deadline.hasExpired())
            co_return false;
        co_await Pause{20ms};
    }
    m_driver.settle();
    co_return true;
}

std::optional<Screen::Id> HeadlessWalk::shownScreen() const
{
    return Screen::fromName(m_module.navigator().currentScreen());
}

bool HeadlessWalk::fail(const QString &why)
{
    if (m_failure.isEmpty())
        m_failure = why;
    err() << "headless walk: " << why << Qt::endl;
    return false;
}

bool HeadlessWalk::saveScreen(const QString &name)
{
    m_driver.settle();
    const QString path = m_out.filePath(name + QStringLiteral(".png"));
    if (!m_driver.grab().save(path))
        return fail(QStringLiteral("cannot write ") + path);
    err() << "headless walk: saved " << path << Qt::endl;
    const QStringList cut = ReadabilityAudit::cutTexts(m_driver.window().contentItem());
    if (!cut.isEmpty())
        return fail(QStringLiteral("on %1 a customer cannot read whole: %2").arg(name, cut.join(QStringLiteral("; "))));
    const QStringList unnamed = AccessibilityAudit::unnamedControls(m_driver.window().contentItem());
    if (!unnamed.isEmpty())
        return fail(QStringLiteral("on %1 a screen reader finds controls without a name or role: %2")
                        .arg(name, unnamed.join(QStringLiteral("; "))));
    return true;
}

QString HeadlessWalk::onShownScreen(const QString &part) const
{
    return Names::in(m_module.navigator().currentScreen(), part);
}

QQuickItem *HeadlessWalk::item(const QString &path)
{
    QQuickItem *found = m_driver.find(path);
    if (!found)
        fail(QStringLiteral("on %1: %2").arg(m_module.navigator().currentScreen(), m_driver.explainMissing(path)));
    return found;
}

bool HeadlessWalk::tap(const QString &path)
{
    QQuickItem *target = item(path);
    if (!target)
        return false;
    return m_driver.click(target) ||
           fail(QStringLiteral("%1 is not shown on %2").arg(path, m_module.navigator().currentScreen()));
}

bool HeadlessWalk::typeInto(const QString &path, const QString &text)
{
    QQuickItem *input = ScreenDriver::textInputIn(item(path));
    if (!input)
        return m_failure.isEmpty() ? fail(path + QStringLiteral(" holds no text field")) : false;
    m_driver.scrollIntoView(input);
    m_driver.focus(input);
    m_driver.typeText(text);
    return true;
}

bool HeadlessWalk::clear(const QString &path)
{
    QQuickItem *field = item(path);
    return field && (m_driver.clearTextIn(field) || fail(path + QStringLiteral(" holds no text field")));
}

bool HeadlessWalk::tapBlankArea()
{
    // The bottom of a phone-sized screen is empty on every form of the flow.
    QQuickWindow &window = m_driver.window();
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(12, window.height() - 12));
    return true;
}

} // namespace ekyc
