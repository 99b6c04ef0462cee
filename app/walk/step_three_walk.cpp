#include "walk/walk_legs.h"

#include <QDeadlineTimer>
#include <QQuickItem>

#include "driver/screen_names.h"
#include "shell/ekyc_module.h"
#include "step_three/ekyc_step_three_liveness_notifier.h"
#include "step_three/ekyc_step_three_notifier.h"
#include "walk/walk_driver.h"

namespace ekyc {

namespace Names = ScreenNames;

using namespace std::chrono_literals;

namespace {

// Shows `footage` on the document camera and waits until the preview has drawn a few frames of it.
QCoro::Task<bool> showDocument(WalkDriver &walk, const QString &footage)
{
    if (!walk.showFootage(0, footage))
        co_return false;
    QQuickItem *preview = walk.item(walk.onShownScreen(Names::Capture::preview));
    if (!preview)
        co_return false;
    // A few frames after the switch, the preview and the latest frame hold the new footage.
    const int shown = preview->property("framesShown").toInt();
    const bool drawn = co_await walk.waitUntil([&] { return preview->property("framesShown").toInt() >= shown + 3; });
    co_return drawn || walk.fail(QStringLiteral("the camera preview shows no frames"));
}

// Presses the capture button until the picture is classified (the screen's document model
// loads in the background; a press before has no effect): until `classified` holds.
QCoro::Task<bool> captureUntil(WalkDriver &walk, std::function<bool()> classified)
{
    const QDeadlineTimer deadline(std::chrono::seconds(30));
    while (!deadline.hasExpired()) {
        if (!walk.tap(walk.onShownScreen(Names::Capture::button)))
            co_return false;
        // The classification answers within the press; an upload it starts then runs.
        if (classified())
            co_return true;
        co_await Pause{100ms};
    }
    co_return false;
}

} // namespace

namespace walk_legs {

QCoro::Task<bool> stepThree(WalkDriver &walk)
{
    co_return walk.saveScreenAndItsEnd(Screen::name(Screen::Id::EKycStepThree)) && walk.tap(Names::StepThree::start);
}

QCoro::Task<bool> frontCamera(WalkDriver &walk)
{
    using namespace Names::Capture;
    const EKycStepThreeNotifier &stepThree = walk.module().stepThreeNotifier();
    // The back side first: the front screen refuses it on the device, and the picture shows why.
    const bool backShown = co_await showDocument(walk, QStringLiteral("back.png"));
    if (!backShown)
        co_return false;
    const bool refused = co_await captureUntil(walk, [&] { return stepThree.isCaptureFrontCameraError(); });
    if (!refused)
        co_return walk.fail(QStringLiteral("the front screen did not refuse the back side"));
    if (stepThree.captureFrontCameraErrorMessage() != QStringLiteral("Hãy sử dụng đúng mặt giấy tờ tùy thân"))
        co_return walk.fail(QStringLiteral("the front screen refused the back side with \"%1\"")
                                .arg(stepThree.captureFrontCameraErrorMessage()));
    if (!walk.saveScreen(Screen::name(Screen::Id::EKycStepThreeFrontCamera)))
        co_return false;
    const bool frontShown = co_await showDocument(walk, QStringLiteral("front.png"));
    if (!frontShown)
        co_return false;
    const bool sent =
        co_await captureUntil(walk, [&] { return stepThree.isLoading() || !stepThree.isCaptureFrontCameraError(); });
    co_return sent ||
        walk.fail(
            QStringLiteral("the front side was not accepted: \"%1\"").arg(stepThree.captureFrontCameraErrorMessage()));
}

QCoro::Task<bool> frontReview(WalkDriver &walk)
{
    co_return walk.saveScreen(Screen::name(Screen::Id::EKycStepThreeFrontCameraReview)) &&
        walk.tap(walk.onShownScreen(Names::Review::proceed));
}

QCoro::Task<bool> backCamera(WalkDriver &walk)
{
    const EKycStepThreeNotifier &stepThree = walk.module().stepThreeNotifier();
    const bool backShown = co_await showDocument(walk, QStringLiteral("back.png"));
    if (!backShown || !walk.saveScreen(Screen::name(Screen::Id::EKycStepThreeBackCamera)))
        co_return false;
    const bool sent =
        co_await captureUntil(walk, [&] { return stepThree.isLoading() || stepThree.isCaptureBackCameraError(); });
    if (!sent)
        co_return walk.fail(QStringLiteral("the back screen never classified the back side"));
    co_return !stepThree.isCaptureBackCameraError() ||
        walk.fail(QStringLiteral("the back side was refused: \"%1\"").arg(stepThree.captureBackCameraErrorMessage()));
}

QCoro::Task<bool> backReview(WalkDriver &walk)
{
    co_return walk.saveScreen(Screen::name(Screen::Id::EKycStepThreeBackCameraReview)) &&
        walk.tap(walk.onShownScreen(Names::Review::proceed));
}

QCoro::Task<bool> livenessInstruction(WalkDriver &walk)
{
    co_return walk.saveScreenAndItsEnd(Screen::name(Screen::Id::EKycStepThreeLivenessInstruction)) &&
        walk.tap(Names::LivenessInstruction::start);
}

QCoro::Task<bool> liveness(WalkDriver &walk)
{
    if (!walk.showFootage(1, QStringLiteral("face_fill.mp4")))
        co_return false;
    const EKycStepThreeLivenessNotifier &liveness = walk.module().stepThreeLivenessNotifier();
    // The face checks guide the customer until one face fills the oval; then the button is ready.
    const bool ready =
        co_await walk.waitUntil([&] { return liveness.captureButtonState() == EKycStepThreeLivenessNotifier::Ready; });
    if (!ready)
        co_return walk.fail(QStringLiteral("the face never made the button ready (last guidance \"%1\")")
                                .arg(liveness.livenessMessage()));
    co_return walk.saveScreen(Screen::name(Screen::Id::EKycStepThreeLiveness)) && walk.tap(Names::Liveness::capture);
}

} // namespace walk_legs

} // namespace ekyc
