#include "headless_walk.h"

#include "ekyc_otp/ekyc_otp_notifier.h"
#include "shell/ekyc_module.h"
#include "step_four/ekyc_step_four_notifier.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_three/ekyc_step_three_liveness_notifier.h"
#include "step_three/ekyc_step_three_notifier.h"
#include "step_two/ekyc_step_two_notifier.h"
#include "walk/walk_legs.h"

#include <QQuickWindow>
#include <QTextStream>

namespace ekyc {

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
        {Screen::Id::EKycStepOne, &walk_legs::stepOne,
         [](EKycModule &module) { return module.stepOneNotifier().isLoading(); }, Screen::Id::EKycOtp},
        {Screen::Id::EKycOtp, &walk_legs::otp, [](EKycModule &module) { return module.otpNotifier().isLoading(); },
         Screen::Id::EKycStepTwo},
        {Screen::Id::EKycStepTwo, &walk_legs::stepTwo,
         [](EKycModule &module) { return !module.stepTwoNotifier().selectingAccountNumber().isEmpty(); },
         Screen::Id::EKycStepThree},
        {Screen::Id::EKycStepThree, &walk_legs::stepThree, [](EKycModule &) { return false; },
         Screen::Id::EKycStepThreeFrontCamera},
        {Screen::Id::EKycStepThreeFrontCamera, &walk_legs::frontCamera,
         [](EKycModule &module) { return module.stepThreeNotifier().isLoading(); },
         Screen::Id::EKycStepThreeFrontCameraReview},
        {Screen::Id::EKycStepThreeFrontCameraReview, &walk_legs::frontReview, [](EKycModule &) { return false; },
         Screen::Id::EKycStepThreeBackCamera},
        {Screen::Id::EKycStepThreeBackCamera, &walk_legs::backCamera,
         [](EKycModule &module) { return module.stepThreeNotifier().isLoading(); },
         Screen::Id::EKycStepThreeBackCameraReview},
        {Screen::Id::EKycStepThreeBackCameraReview, &walk_legs::backReview, [](EKycModule &) { return false; },
         Screen::Id::EKycStepThreeLivenessInstruction},
        {Screen::Id::EKycStepThreeLivenessInstruction, &walk_legs::livenessInstruction,
         [](EKycModule &) { return false; }, Screen::Id::EKycStepThreeLiveness},
        // Recording, then the upload: the button leaves "ready" for the eight seconds and the answer.
        {Screen::Id::EKycStepThreeLiveness, &walk_legs::liveness,
         [](EKycModule &module) {
             const auto state = module.stepThreeLivenessNotifier().captureButtonState();
             return state == EKycStepThreeLivenessNotifier::Recording ||
                    state == EKycStepThreeLivenessNotifier::Processing;
         },
         Screen::Id::EKycStepFourPointOne},
        {Screen::Id::EKycStepFourPointOne, &walk_legs::fourPointOne,
         [](EKycModule &module) { return module.stepFourNotifier().isLoading(); }, Screen::Id::EKycStepFourPointTwo},
        {Screen::Id::EKycStepFourPointTwo, &walk_legs::fourPointTwo,
         [](EKycModule &module) { return module.stepFourNotifier().isLoading(); }, Screen::Id::EKycStepFourConfirm},
        {Screen::Id::EKycStepFourConfirm, &walk_legs::confirmation,
         [](EKycModule &module) { return module.stepFourNotifier().isLoadingRegisterOTP(); }, Screen::Id::EKycOtp},
        {Screen::Id::EKycOtp, &walk_legs::finalOtp, [](EKycModule &module) { return module.otpNotifier().isLoading(); },
         Screen::Id::EKycSuccess},
    };
    switch (script) {
    case Script::Whole:
    case Script::Interrupted: // up to the 4.1 leg, which ends where this walk does
        return whole;
    case Script::Resume:
        return {whole.at(0),
                whole.at(1),
                {Screen::Id::EKycStepTwo, &walk_legs::resumedStepTwo,
                 [](EKycModule &module) { return module.stepTwoNotifier().isLoadingUnselectedAccount(); },
                 Screen::Id::EKycStepFourPointTwo}};
    }
    Q_UNREACHABLE();
}

HeadlessWalk::HeadlessWalk(QQuickWindow &window, EKycModule &module, QDir outputDirectory, ShowFootage showFootage,
                           Script script)
    : m_walk(window, module, std::move(outputDirectory), std::move(showFootage)), m_script(script)
{
    QObject::connect(&module.navigator(), &StackNavigator::viewMissing,
                     [this](const QString &screen) { m_missingView = Screen::fromName(screen); });
}

QCoro::Task<bool> HeadlessWalk::run()
{
    if (!m_walk.makeOutputFolder())
        co_return false;
    // The screens act on the app being in front (a camera films only then): the walk's window takes
    // the focus first, as a person's first click in it gives it.
    m_walk.screens().window().requestActivate();
    const bool active = co_await m_walk.waitUntil([&] { return m_walk.screens().window().isActive(); });
    if (!active)
        co_return m_walk.fail(QStringLiteral("the walk's window never came to the front"));
    const Screen::Id end = endOf(m_script);
    std::optional<Screen::Id> at = m_walk.shownScreen();
    // (No co_await inside a condition: GCC 12 loses the awaiting coroutine there.)
    for (const Leg &leg : legs(m_script)) {
        if (at != leg.screen)
            co_return m_walk.fail(
                QStringLiteral("expected %1, the module shows %2").arg(Screen::name(leg.screen), nameOf(at)));
        const bool walked = co_await leg.walk(m_walk);
        if (!walked)
            co_return false;
        at = co_await leave(leg);
        if (!at)
            co_return m_walk.fail(QStringLiteral("the flow stayed on %1 (service at %2)")
                                      .arg(Screen::name(leg.screen), m_walk.module().settings().baseUrl));
        if (at != leg.next)
            co_return m_walk.fail(QStringLiteral("after %1 the walk expected %2, the flow went to %3")
                                      .arg(Screen::name(leg.screen), Screen::name(leg.next), nameOf(at)));
        if (at == end)
            break;
    }
    if (at != end)
        co_return m_walk.fail(QStringLiteral("the walk has no leg for %1").arg(nameOf(at)));
    // A walk that ends on the form waits for what the form loads, as a customer would.
    const EKycStepFourNotifier &stepFour = m_walk.module().stepFourNotifier();
    bool settled = true;
    if (end == Screen::Id::EKycStepFourPointTwo)
        settled =
            co_await m_walk.waitUntil([&] { return stepFour.isLoadedLeadInfo42() && !stepFour.isLoadingListCards(); });
    if (!settled)
        co_return m_walk.fail(QStringLiteral("the 4.2 form never loaded"));
    if (!m_walk.saveScreenAndItsEnd(Screen::name(end)))
        co_return false;
    walkLog() << "headless walk: reached " << Screen::name(end) << ", where this walk ends" << Qt::endl;
    co_return true;
}

QCoro::Task<std::optional<Screen::Id>> HeadlessWalk::leave(const Leg &leg)
{
    // The leg's last tap has started its request; the flow moves on, if at all, when the answer
    // is handled, in the same turn of the event loop that ends the request.
    m_missingView.reset();
    const bool answered = co_await m_walk.waitUntil(
        [&] { return m_missingView || m_walk.shownScreen() != leg.screen || !leg.busy(m_walk.module()); });
    if (m_missingView) {
        walkLog() << "headless walk: the flow goes on at " << Screen::name(*m_missingView)
                  << ", which this build does not show yet" << Qt::endl;
        co_return m_missingView;
    }
    if (!answered || m_walk.shownScreen() == leg.screen) {
        m_walk.saveScreen(Screen::name(leg.screen) + QStringLiteral("-submitted"));
        co_return std::nullopt;
    }
    m_walk.screens().settle();
    co_return m_walk.shownScreen();
}

} // namespace ekyc
