/*
 * Drives the liveness screen's state with hand-made verdicts, manual clock steps and scripted
 * camera faults, and checks what comes out in the notifier, the navigator, the toasts, the dialogs
 * and the server's request list. A typical case enters the screen, brings the button to Ready,
 * presses record and ticks the countdown to its end, where the recording stops and the upload
 * starts. The notifier belongs to the fixture and outlives the screen's state, so a case can
 * destroy the state and look at what it left behind or enter again on top of it. Timed effects are
 * compared right after the clock is moved, whereas a server answer needs the event loop and is
 * waited for with QTRY_COMPARE.
 */
#include "liveness_state_fixture.h"
#include "shell/routes.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using namespace ekyc;

using namespace liveness_test;

using PoseStep = LivenessScreenState::PoseStep;

namespace {

// The expected texts are spelled out here and compared whole, so a changed word in what the
// customer reads fails a test.
const QString noCamera = QStringLiteral("Lỗi, không tìm thấy camera");
const QString noVideo = QStringLiteral("Lỗi, không quay được video");
// The transport's own toast, expected where an upload comes back with an error status code or a
// body that is not JSON.
const QString generic = QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau");
const QString tooManyTries = QStringLiteral("Quý khách đã thử quá số lần cho phép, quý khách vui lòng thử lại hoặc "
                                            "đến quầy giao dịch/chi nhánh gần nhất để đăng ký tài khoản.");
// The four prompts belong to PoseStep::Centre, TurnLeft, TurnRight and HoldStill, in that order.
const QString centre = QStringLiteral("Vui lòng để chính giữa khuôn mặt");
const QString turnLeft = QStringLiteral("Vui lòng quay mặt sang trái");
const QString turnRight = QStringLiteral("Vui lòng quay mặt sang phải");
const QString holdStill = QStringLiteral("Vui lòng giữ nguyên khuôn mặt");

// Compared as the navigator's entire list of steps, so a second or different navigation after an
// accepted video fails as well.
const RecordingNavigator::Step stepFour{RecordingNavigator::Move::Open,
                                        Routes::screen(Screen::Id::EKycStepFourPointOne)};

// Hands the state a face verdict directly, with no frame or detector behind it. The sign of
// `percent` is the side the head is turned to: below -25 counts as a turn to the left, above 25 as
// one to the right, and anything between as centred.
void detect(LivenessScreenState &state, bool isValid, double percent)
{
    state.onFaceDetectionCallback({}, QImage(), isValid, isValid ? QStringLiteral("VALID") : QStringLiteral("NO_FACE"),
                                  QString(), percent);
}

} // namespace

// Each test slot builds its objects locally and Qt Test runs the slot once per data row, so
// throttle windows, failure counts and recorded requests start afresh for every row.
class LivenessScreenStateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Tests the shared notifier alone, with no screen state attached to it.
    void holderSettersStoreAndNotify()
    {
        RecordingNavigator navigator;
        EKycStepThreeLivenessNotifier notifier{{navigator}};
        QSignalSpy changed(&notifier, &ChangeNotifier::changed);
        QCOMPARE(notifier.captureButtonState(), State::NotReady);
        QCOMPARE(notifier.livenessMessage(), QString());
        notifier.setCaptureButtonState(State::Processing);
        notifier.setLivenessMessage(QStringLiteral("Đang xử lý video"));
        QCOMPARE(changed.count(), 2);
        // Pins the number behind the name, so inserting or reordering values of the enum before
        // Processing fails here.
        QCOMPARE(int(notifier.captureButtonState()), 4);
        QCOMPARE(notifier.livenessMessage(), QStringLiteral("Đang xử lý video"));
        // Screens redraw on every store, a repeated value included.
        notifier.setLivenessMessage(QStringLiteral("Đang xử lý video"));
        QCOMPARE(changed.count(), 3);

        notifier.startLiveness();
        QCOMPARE(navigator.steps,
                 (QList<RecordingNavigator::Step>{
                     {RecordingNavigator::Move::Open, Routes::screen(Screen::Id::EKycStepThreeLiveness)}}));
    }

    // Each row holds the button's state before, the verdict's name, and the message and button
    // expected after. The test seeds the message with "giữ", so an empty expected text means the
    // verdict wiped the old message, while "giữ" means it was left alone.
    void livenessVerdicts_data()
    {
        QTest::addColumn<State>("before");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("message");
        QTest::addColumn<State>("after");
        const State notReady = State::NotReady;
        QTest::newRow("mask") << notReady << "MASK"
                              << "Vui lòng bỏ khẩu trang" << notReady;
        QTest::newRow("cover") << notReady << "COVER"
                               << "Khuôn mặt đang bị che" << notReady;
        QTest::newRow("hand") << notReady << "HAND"
                              << "Khuôn mặt đang bị che" << notReady;
        QTest::newRow("sunglasses") << notReady << "SUNGLASSES"
                                    << "Vui lòng bỏ kính" << notReady;
        QTest::newRow("two faces") << notReady << "TWO_FACE"
                                   << "Xuất hiện nhiều khuôn mặt trong hình" << notReady;
        QTest::newRow("small face") << notReady << "SMALL_FACE"
                                    << "Vui lòng tiến sát mặt vào khung hình" << notReady;
        QTest::newRow("valid") << notReady << "VALID"
                               << "Vui lòng ấn nút quay" << State::Ready;
        QTest::newRow("no face") << notReady << "NO_FACE"
                                 << "Vui lòng đưa khuôn mặt vào khung hình" << notReady;
        // An unknown name still counts as a verdict: it clears the message instead of leaving
        // advice on screen that may no longer apply.
        QTest::newRow("a verdict the screen has no text for") << notReady << "BIG_FACE"
                                                              << "" << notReady;
        // Names are matched with their case, so this one ends up like an unknown name even though
        // the test passes isValid as false for it too.
        QTest::newRow("valid in lower case") << notReady << "valid"
                                             << "" << notReady;
        // Ready is not kept once reached: a later bad verdict takes the button back.
        QTest::newRow("ready, then a mask") << State::Ready << "MASK"
                                            << "Vui lòng bỏ khẩu trang" << notReady;
        QTest::newRow("ready, still valid") << State::Ready << "VALID"
                                            << "Vui lòng ấn nút quay" << State::Ready;
        // While recording and while the video is judged no verdict changes anything.
        QTest::newRow("recording") << State::Recording << "MASK"
                                   << "giữ" << State::Recording;
        // Even a good verdict must not act here, as it would turn a running recording's button
        // back to Ready and let a second press through.
        QTest::newRow("recording, valid") << State::Recording << "VALID"
                                          << "giữ" << State::Recording;
        QTest::newRow("processing") << State::Processing << "VALID"
                                    << "giữ" << State::Processing;
    }

    void livenessVerdicts()
    {
        QFETCH(State, before);
        QFETCH(QString, verdict);
        QFETCH(QString, message);
        QFETCH(State, after);
        // A fresh fixture per row also means that the single verdict below meets open throttle
        // windows and takes effect at once.
        StateFixture f;
        f.enter();
        // Seeded after enter(), so the row starts from exactly these two values whatever entering
        // does to the notifier.
        f.notifier.setCaptureButtonState(before);
        f.notifier.setLivenessMessage(QStringLiteral("giữ"));
        // isValid and the texts of the checks do not count: only the verdict's name.
        f.state->onFaceLivenessCallback(verdict == u"VALID", verdict, QStringLiteral("Khuôn mặt hợp lệ"));
        QCOMPARE(f.notifier.captureButtonState(), after);
        QCOMPARE(f.notifier.livenessMessage(), message);
    }

    // The button follows verdicts at most every 300 ms, the message every 1000 ms.
    void verdictsAreThrottled()
    {
        StateFixture f;
        f.enter();
        // The first verdict has nothing before it to wait for, so it sets button and message
        // together and starts both windows at 0 ms.
        f.state->onFaceLivenessCallback(true, QStringLiteral("VALID"), {});
        QCOMPARE(f.notifier.captureButtonState(), State::Ready);
        QCOMPARE(f.notifier.livenessMessage(), QStringLiteral("Vui lòng ấn nút quay"));

        // At 100 ms both windows are still closed and the verdict is dropped entirely.
        f.timers.advance(100ms);
        f.state->onFaceLivenessCallback(false, QStringLiteral("MASK"), {});
        QCOMPARE(f.notifier.captureButtonState(), State::Ready);
        QCOMPARE(f.notifier.livenessMessage(), QStringLiteral("Vui lòng ấn nút quay"));

        // The button's 300 ms have passed but the message's 1000 ms have not, so the two disagree
        // for a while: the button is NotReady under a text that still invites a press.
        f.timers.advance(300ms); // 400 ms
        f.state->onFaceLivenessCallback(false, QStringLiteral("MASK"), {});
        QCOMPARE(f.notifier.captureButtonState(), State::NotReady);
        QCOMPARE(f.notifier.livenessMessage(), QStringLiteral("Vui lòng ấn nút quay"));

        // 400 + 599 = 999 ms, the last millisecond at which the message must hold. The verdict is
        // now SUNGLASSES, so that the text shown later can be told from an earlier MASK being
        // delivered late.
        f.timers.advance(599ms);
        f.state->onFaceLivenessCallback(false, QStringLiteral("SUNGLASSES"), {});
        QCOMPARE(f.notifier.livenessMessage(), QStringLiteral("Vui lòng ấn nút quay"));

        // The limit itself lets a verdict through. Dropped verdicts do not restart the window:
        // those at 100, 400 and 999 ms leave it counted from the message set at 0 ms, or this one
        // would be dropped too.
        f.timers.advance(1ms); // 1000 ms
        f.state->onFaceLivenessCallback(false, QStringLiteral("SUNGLASSES"), {});
        QCOMPARE(f.notifier.livenessMessage(), QStringLiteral("Vui lòng bỏ kính"));
        QCOMPARE(f.notifier.captureButtonState(), State::NotReady);
    }

    // One face verdict a second while recording, each with the head turn it saw.
    void poseSteps_data()
    {
        // The three lists run in parallel: entry i gives the step and the message expected after
        // verdict i. The message is that of the step the verdict found, not of the one it led to,
        // so the texts trail the steps by one verdict.
        QTest::addColumn<QList<double>>("percents");
        QTest::addColumn<QList<PoseStep>>("steps");
        QTest::addColumn<QStringList>("messages");
        // Starting at Centre, -30 shows the centre prompt and moves to TurnRight; 30 then shows
        // the turn-right prompt and moves to HoldStill; 0 shows the hold-still prompt and changes
        // nothing, since HoldStill is not left again.
        QTest::newRow("left, then right, then anything")
            << QList<double>{-30, 30, 0}
            << QList<PoseStep>{PoseStep::TurnRight, PoseStep::HoldStill, PoseStep::HoldStill}
            << QStringList{centre, turnRight, holdStill};
        // A centred face sends the step from TurnRight back to TurnLeft, yet the right turn that
        // follows still completes the sequence: the state does not remember or require that the
        // left turn is repeated.
        QTest::newRow("a centred face in between")
            << QList<double>{-30, 0, 30}
            << QList<PoseStep>{PoseStep::TurnRight, PoseStep::TurnLeft, PoseStep::HoldStill}
            << QStringList{centre, turnRight, turnLeft};
        // The limit is exclusive on both sides: -25 and 25 both lead to TurnLeft like a face
        // looking ahead, and -26 is the first value taken for a left turn.
        QTest::newRow("turns up to 25 count as centred")
            << QList<double>{-25, 25, -26}
            << QList<PoseStep>{PoseStep::TurnLeft, PoseStep::TurnLeft, PoseStep::TurnRight}
            << QStringList{centre, turnLeft, turnLeft};
        // A right turn completes from Centre as well, without any left turn before it, and the
        // strong left turn after it cannot reopen the sequence.
        QTest::newRow("held still at once")
            << QList<double>{100, -100} << QList<PoseStep>{PoseStep::HoldStill, PoseStep::HoldStill}
            << QStringList{centre, holdStill};
    }

    void poseSteps()
    {
        QFETCH(QList<double>, percents);
        QFETCH(QList<PoseStep>, steps);
        QFETCH(QStringList, messages);
        StateFixture f;
        f.enter();
        f.startRecording();
        QCOMPARE(f.notifier.captureButtonState(), State::Recording);
        QCOMPARE(f.state->poseStep(), PoseStep::Centre);
        for (qsizetype i = 0; i < percents.size(); ++i) {
            // A full second before each verdict keeps the prompt's throttle open, so every verdict
            // may write its message and the lists can be compared one to one.
            f.timers.advance(1000ms);
            detect(*f.state, true, percents[i]);
            QCOMPARE(f.state->poseStep(), steps[i]);
            QCOMPARE(f.notifier.livenessMessage(), messages[i]);
        }
    }

    void poseMessagesAreThrottledAndOnlyValidFacesTurn()
    {
        StateFixture f;
        f.enter();
        f.startRecording();
        f.timers.advance(1000ms);
        // A verdict without a face leaves the step alone but still writes the prompt, which starts
        // a new window at 1000 ms. That is why the verdict at 1500 ms is held back and the one at
        // 2000 ms gets through.
        detect(*f.state, false, -30); // no face: the prompt stays
        QCOMPARE(f.state->poseStep(), PoseStep::Centre);
        QCOMPARE(f.notifier.livenessMessage(), centre);
        f.timers.advance(500ms);
        detect(*f.state, true, -30);
        // The step itself is not throttled: it moves at once while the text waits, so a short head
        // turn is not lost between two prompts.
        QCOMPARE(f.state->poseStep(), PoseStep::TurnRight);
        QCOMPARE(f.notifier.livenessMessage(), centre); // within the second of the last prompt
        f.timers.advance(500ms);
        detect(*f.state, true, -30);
        QCOMPARE(f.notifier.livenessMessage(), turnRight);
    }

    void faceVerdictsOutsideARecordingChangeNothing_data()
    {
        QTest::addColumn<State>("state");
        QTest::newRow("not ready") << State::NotReady;
        QTest::newRow("ready") << State::Ready;
        QTest::newRow("processing") << State::Processing;
    }

    void faceVerdictsOutsideARecordingChangeNothing()
    {
        QFETCH(State, state);
        StateFixture f;
        f.enter();
        f.notifier.setCaptureButtonState(state);
        f.notifier.setLivenessMessage(QStringLiteral("giữ"));
        // During a recording this same turn would move the step to TurnRight.
        detect(*f.state, true, -30);
        // None, as opposed to Centre, marks that no head-turn sequence is running.
        QCOMPARE(f.state->poseStep(), PoseStep::None);
        QCOMPARE(f.notifier.livenessMessage(), QStringLiteral("giữ"));
    }

    // Eight ticks: seven down from 00:07 to 00:00, then the stop and the upload, with no waiting in between.
    void aRecordingRunsEightTicksAndUploadsItsVideo()
    {
        StateFixture f;
        f.enter();
        // The answer is registered before the recording starts, because the tick that stops the
        // recording also sends the video.
        f.server.expect("POST", livenessPath, {200, answer(QStringLiteral("SUCCESS"))});
        f.startRecording();
        FakeCameraHandle *camera = f.camera();
        QCOMPARE(f.notifier.captureButtonState(), State::Recording);
        QCOMPARE(camera->prepareCount, 1);
        QVERIFY(camera->isRecordingVideo());
        // Both sides go through QFileInfo so that two spellings of the same folder compare equal.
        QCOMPARE(QFileInfo(camera->recordingFile).absolutePath(), QFileInfo(f.videoFolder.path()).absoluteFilePath());
        QCOMPARE(f.state->countdown(), 7);
        // Seven ticks take the countdown from 6 to 0, and the camera is still recording when 0 is
        // shown.
        for (int left = 6; left >= 0; --left) {
            f.tick();
            QCOMPARE(f.state->countdown(), left);
            QVERIFY(camera->isRecordingVideo());
        }
        // The eighth tick stops the camera, puts the countdown back to 7 and moves the button to
        // Processing, all before the event loop runs again.
        f.tick();
        QCOMPARE(f.state->countdown(), 7);
        QVERIFY(!camera->isRecordingVideo());
        QCOMPARE(f.notifier.captureButtonState(), State::Processing);
        QCOMPARE(f.notifier.livenessMessage(), QStringLiteral("Đang xử lý video"));

        QTRY_COMPARE(f.notifier.captureButtonState(), State::Ready);
        QCOMPARE(f.notifier.livenessMessage(), QStringLiteral("Thành công"));
        QCOMPARE(f.navigator.steps, QList<RecordingNavigator::Step>{stepFour});
        const RecordedRequest &request = f.server.requests().at(0);
        QVERIFY(request.body.contains(R"(form-data; name="file"; filename="liveness.mp4")"));
        QVERIFY(request.body.contains("Content-Type: file/mp4"));
        // The length is given because the bytes start with zeros, which would otherwise end the
        // string at once. The literal is split because the "f" after \x18 is a hexadecimal digit
        // and would be read as part of the escape. Finding these bytes shows that the file's
        // content was sent, not just its name.
        QVERIFY(request.body.contains(QByteArray("\0\0\0\x18"
                                                 "ftypmp42",
                                                 12)));
        // The video does not stay on the device once the service has it.
        QVERIFY(!QFileInfo::exists(camera->recordingFile));
        QVERIFY(f.filesInVideoFolder().isEmpty());
        // The timer has stopped: the countdown stays.
        f.tick(3);
        // A timer still running would have brought the countdown to 4 by now.
        QCOMPARE(f.state->countdown(), 7);
        QVERIFY(f.toastsShown().isEmpty());
    }

    void uploadOutcomes_data()
    {
        QTest::addColumn<int>("statusCode");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QList<ShownToast>>("toasts");
        // The message that answer() puts in the body unless it is told otherwise; a refusal shows
        // the service's own words when there are any.
        const QString refused = QStringLiteral("Khuôn mặt không khớp");
        // The text used when a refusal carries no message of its own.
        const QString fixedText = QStringLiteral("Không nhận diện được khuôn mặt, vui lòng thử lại");
        QTest::newRow("SUCCESS") << 200 << answer(QStringLiteral("SUCCESS")) << true << QList<ShownToast>{};
        // The status is compared with its case, so this answer is a refusal even though it reads
        // like a success.
        QTest::newRow("success in lower case")
            << 200 << answer(QStringLiteral("success")) << false << QList<ShownToast>{{refused, true}};
        QTest::newRow("FAIL") << 200 << answer(QStringLiteral("FAIL")) << false << QList<ShownToast>{{refused, true}};
        QTest::newRow("FAIL without a message")
            << 200 << answer(QStringLiteral("FAIL"), {}) << false << QList<ShownToast>{{fixedText, true}};
        // A well-formed answer without a status counts as a refusal, not as a lost answer, so it
        // gets the fixed text instead of the transport's toast.
        QTest::newRow("no status") << 200 << answer({}, {}) << false << QList<ShownToast>{{fixedText, true}};
        // Judged by its status whatever the status code; the transport has shown its own toast first.
        QTest::newRow("SUCCESS with status code 500")
            << 500 << answer(QStringLiteral("SUCCESS")) << true << QList<ShownToast>{{generic, true}};
        // The order of the two toasts matters: the transport reports the status code before the
        // state judges the body.
        QTest::newRow("FAIL with status code 500")
            << 500 << answer(QStringLiteral("FAIL")) << false << QList<ShownToast>{{generic, true}, {refused, true}};
        // No answer to judge: the customer hears of it once, from the transport.
        QTest::newRow("not JSON") << 200 << QByteArray("<html>gateway</html>") << false
                                  << QList<ShownToast>{{generic, true}};
        QTest::newRow("not JSON, status code 502")
            << 502 << QByteArray("<html>gateway</html>") << false << QList<ShownToast>{{generic, true}};
    }

    void uploadOutcomes()
    {
        QFETCH(int, statusCode);
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        QFETCH(QList<ShownToast>, toasts);
        StateFixture f;
        f.enter();
        // The plain comparisons below rely on this call coming back after the answer has been
        // judged.
        f.recordAndUpload({statusCode, body});
        QCOMPARE(f.toastsShown(), toasts);
        QCOMPARE(f.notifier.captureButtonState(), accepted ? State::Ready : State::NotReady);
        // A lost answer adds to the count just as a refusal does, which the rows without JSON
        // show.
        QCOMPARE(f.state->failureCount(), accepted ? 0 : 1);
        QCOMPARE(f.navigator.steps,
                 accepted ? QList<RecordingNavigator::Step>{stepFour} : QList<RecordingNavigator::Step>{});
        QVERIFY(f.dialogs.shown.isEmpty());
        // The video is removed after a refusal or a lost answer too; another try needs a new
        // recording.
        QVERIFY(f.filesInVideoFolder().isEmpty());
    }

    // Refusals and lost answers count alike; the third shows the dialog, later ones only their toast.
    void theThirdFailureShowsTheDialog()
    {
        StateFixture f;
        f.enter();
        f.recordAndUpload({200, answer(QStringLiteral("FAIL"))});
        // The lost answer in the middle neither resets the count nor is skipped by it, so the next
        // refusal is the third failure.
        f.recordAndUpload({200, QByteArray("not json")});
        QVERIFY(f.dialogs.shown.isEmpty());
        // Drops the toasts of the first two failures, leaving those of the third to be compared
        // alone.
        f.toastSpy.clear();
        f.recordAndUpload({200, answer(QStringLiteral("FAIL"))});
        QCOMPARE(f.state->failureCount(), 3);
        QCOMPARE(f.dialogs.shown.size(), 1);
        const AlertDialog &dialog = f.dialogs.shown.at(0);
        QCOMPARE(dialog.key, QStringLiteral("alert_dialog_liveness"));
        QCOMPARE(dialog.title, QStringLiteral("Thông báo"));
        QCOMPARE(dialog.paragraphs, QStringList{tooManyTries});
        QCOMPARE(dialog.buttons.size(), 1);
        QCOMPARE(dialog.buttons.at(0).title, QStringLiteral("Đóng"));
        QCOMPARE(f.toastsShown(), (QList<ShownToast>{{QStringLiteral("Khuôn mặt không khớp"), true}}));
        QCOMPARE(f.notifier.captureButtonState(), State::NotReady);

        f.toastSpy.clear();
        f.recordAndUpload({200, answer(QStringLiteral("FAIL"))});
        QCOMPARE(f.state->failureCount(), 4);
        // Still the one dialog from before: it belongs to the third failure, not to every failure
        // from the third on.
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.toastsShown(), (QList<ShownToast>{{QStringLiteral("Khuôn mặt không khớp"), true}}));

        // The dialog's button leaves the step for the first screen, also once the liveness screen has gone.
        f.state.reset();
        f.dialogs.press(QStringLiteral("Đóng"));
        // Destroying the state before the press shows that the button's action does not depend on
        // it. Closing to the first screen carries no route, hence the nullopt.
        QCOMPARE(f.navigator.steps,
                 (QList<RecordingNavigator::Step>{{RecordingNavigator::Move::CloseToFirst, std::nullopt}}));
    }

    void pressesOutsideTheReadyStateDoNothing_data()
    {
        QTest::addColumn<State>("state");
        QTest::newRow("not ready") << State::NotReady;
        QTest::newRow("recording") << State::Recording;
        QTest::newRow("processing") << State::Processing;
    }

    void pressesOutsideTheReadyStateDoNothing()
    {
        QFETCH(State, state);
        StateFixture f;
        f.enter();
        f.notifier.setCaptureButtonState(state);
        f.state->startVideoRecording();
        // Preparing is the camera's first part in a recording, so a count of zero shows that the
        // press did not get as far as the camera.
        QCOMPARE(f.camera()->prepareCount, 0);
        QCOMPARE(f.notifier.captureButtonState(), state);
        QVERIFY(f.toastsShown().isEmpty());
    }

    // A camera that takes its time to get ready for recording still records once for two presses, and
    // the video is sent once.
    void aDoublePressRecordsAndSendsOnce()
    {
        StateFixture f;
        // Holds the camera between the press and the start of the recording, the gap in which a
        // second press can arrive.
        f.cameras.script.holdPrepare = true;
        f.enter();
        f.faceBecomesReady();
        f.state->startVideoRecording();
        f.state->startVideoRecording();
        QCOMPARE(f.camera()->prepareCount, 1);
        // The button is still Ready while the camera prepares, so its state alone cannot stop the
        // second press; the state has to know that a start is already under way.
        QCOMPARE(f.notifier.captureButtonState(), State::Ready);
        StateFixture::releasePrepare(*f.camera());
        QCOMPARE(f.notifier.captureButtonState(), State::Recording);
        f.state->startVideoRecording();
        QCOMPARE(f.camera()->prepareCount, 1);

        f.server.expect("POST", livenessPath, {200, answer(QStringLiteral("FAIL"))});
        // One tick more than the countdown has seconds, as the tick after 00:00 is the one that
        // stops and uploads.
        f.tick(LivenessScreenState::recordingSeconds + 1);
        f.state->startVideoRecording(); // while the video is judged
        QTRY_COMPARE(f.notifier.captureButtonState(), State::NotReady);
        QCOMPARE(f.server.requests().size(), 1);
        QCOMPARE(f.camera()->prepareCount, 1);
    }

    void cameraFaultsAtThePress_data()
    {
        QTest::addColumn<int>("cameraCount");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("toast");
        // An empty camera list and a camera that failed to initialise look the same to the
        // customer, while faults in preparing or starting are reported as a video that could not
        // be recorded.
        QTest::newRow("no camera on the device") << 0 << "" << noCamera;
        QTest::newRow("the camera did not initialise") << 2 << "initialise" << noCamera;
        QTest::newRow("preparing fails") << 2 << "prepare" << noVideo;
        QTest::newRow("starting fails") << 2 << "start" << noVideo;
    }

    void cameraFaultsAtThePress()
    {
        QFETCH(int, cameraCount);
        QFETCH(QString, fault);
        QFETCH(QString, toast);
        StateFixture f;
        f.cameras.cameras = f.cameras.cameras.mid(0, cameraCount);
        const QString error = QStringLiteral("camera busy");
        if (fault == u"initialise")
            f.cameras.script.initialiseError = error;
        else if (fault == u"prepare")
            f.cameras.script.prepareError = error;
        else if (fault == u"start")
            f.cameras.script.startError = error;
        f.enter();
        // A ready state left by an earlier screen lets the press through to the camera.
        f.notifier.setCaptureButtonState(State::Ready);
        f.state->startVideoRecording();
        // The list also covers entering the screen, so a camera that failed to open is reported
        // once in all, not once on entry and again at the press.
        QCOMPARE(f.toastsShown(), (QList<ShownToast>{{toast, true}}));
        // The recording did not begin, so the button stays Ready and the customer can press again
        // without waiting for another verdict.
        QCOMPARE(f.notifier.captureButtonState(), State::Ready);
        QCOMPARE(f.state->countdown(), 7);
        f.tick(LivenessScreenState::recordingSeconds + 2);
        QCOMPARE(f.state->countdown(), 7);
        QVERIFY(f.filesInVideoFolder().isEmpty());
    }

    // A recording whose file the camera cannot give: nothing to send, and the customer may try again.
    void cameraFaultsAtTheStop_data()
    {
        // The camera may report an error or finish without a file; both must end the same way.
        QTest::addColumn<bool>("stopFails");
        QTest::newRow("stopping fails") << true;
        QTest::newRow("stopping yields no file") << false;
    }

    void cameraFaultsAtTheStop()
    {
        QFETCH(bool, stopFails);
        StateFixture f;
        if (stopFails)
            f.cameras.script.stopError = QStringLiteral("encoder gone");
        else
            f.cameras.script.stopYieldsNoFile = true;
        f.enter();
        f.startRecording();
        f.tick(LivenessScreenState::recordingSeconds + 1);
        QCOMPARE(f.toastsShown(), (QList<ShownToast>{{noVideo, true}}));
        QCOMPARE(f.notifier.captureButtonState(), State::NotReady);
        QCOMPARE(f.state->countdown(), 7);
        // Failures count judged or lost uploads. Nothing was sent here, so a faulty camera does
        // not bring the customer closer to the dialog.
        QCOMPARE(f.state->failureCount(), 0);
        f.tick(3);
        QCOMPARE(f.state->countdown(), 7);
        QVERIFY(f.server.requests().isEmpty());

        f.startRecording();
        QCOMPARE(f.notifier.captureButtonState(), State::Recording);
        // The second recording prepares the same camera again; the failed stop does not require
        // opening a new one.
        QCOMPARE(f.camera()->prepareCount, 2);
    }

    void startOpensTheFrontCamera_data()
    {
        QTest::addColumn<int>("cameraCount");
        QTest::addColumn<QString>("opened");
        QTest::newRow("two cameras") << 2 << "front";
        // The fixture's list begins with the back camera, so cutting it to one leaves no front
        // camera and the state falls back to what there is.
        QTest::newRow("one camera") << 1 << "back";
    }

    void startOpensTheFrontCamera()
    {
        QFETCH(int, cameraCount);
        QFETCH(QString, opened);
        StateFixture f;
        f.cameras.cameras = f.cameras.cameras.mid(0, cameraCount);
        f.enter();
        QCOMPARE(f.cameras.opened.size(), 1);
        QCOMPARE(f.camera()->description().name, opened);
        QCOMPARE(f.camera()->preset, ResolutionPreset::Medium);
        // The video is recorded without sound.
        QVERIFY(!f.camera()->audio);
        QVERIFY(f.camera()->streaming());
        QVERIFY(f.state->camera()->isCameraInitialized());
    }

    void theSwitchAlternatesBetweenBothCameras()
    {
        StateFixture f;
        f.enter();
        f.state->switchCamera();
        QCOMPARE(f.camera()->description().name, QStringLiteral("back"));
        QCOMPARE(f.camera()->preset, ResolutionPreset::Medium);
        f.state->switchCamera();
        QCOMPARE(f.camera()->description().name, QStringLiteral("front"));
        // Two switches opened three cameras in total, and each one replaced was released; two left
        // open at once would show here.
        QCOMPARE(f.cameras.liveCount(), 1);
        QVERIFY(f.state->camera()->isCameraInitialized());
    }

    void theAppGoingInactiveDuringThePreview()
    {
        StateFixture f;
        f.enter();
        // Kept aside because f.camera() gives the latest camera opened, which is another one after
        // the return.
        FakeCameraHandle *first = f.camera();
        f.applicationState.setActive(false);
        QVERIFY(first->disposed());
        QVERIFY(!f.state->camera()->isCameraInitialized());
        QCOMPARE(f.cameras.liveCount(), 0);
        f.applicationState.setActive(true);
        // Coming back opens a new camera instead of reviving the disposed one, and picks the front
        // camera again.
        QCOMPARE(f.cameras.opened.size(), 2);
        QCOMPARE(f.camera()->description().name, QStringLiteral("front"));
        QVERIFY(f.camera()->streaming());
        QVERIFY(f.state->camera()->isCameraInitialized());
    }

    // The recording goes with its camera, whatever takes the camera away: the countdown stops and
    // returns to 00:07, nothing is sent, nothing counts as a failure, and the customer starts again.
    void losingTheCameraWhileRecording_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the app goes inactive") << "inactive";
        QTest::newRow("the switch control") << "switch";
    }

    void losingTheCameraWhileRecording()
    {
        QFETCH(QString, how);
        StateFixture f;
        f.enter();
        f.startRecording();
        // Three ticks bring the countdown to 4, so the 7 expected below can only come from a
        // reset.
        f.tick(3);
        // Taken before the loss, since switching opens a second camera and f.camera() would then
        // return that one.
        FakeCameraHandle *recording = f.camera();
        if (how == u"inactive")
            f.applicationState.setActive(false);
        else
            f.state->switchCamera();
        QVERIFY(recording->disposed());
        QCOMPARE(f.notifier.captureButtonState(), State::NotReady);
        QCOMPARE(f.state->countdown(), 7);
        f.tick(LivenessScreenState::recordingSeconds + 2);
        QCOMPARE(f.state->countdown(), 7);
        QVERIFY(f.server.requests().isEmpty());
        QVERIFY(f.toastsShown().isEmpty());
        QCOMPARE(f.state->failureCount(), 0);
        // The unfinished video is removed as well.
        QVERIFY(f.filesInVideoFolder().isEmpty());

        // The switch has already opened the other camera; the inactive app has none until it is
        // active again.
        if (how == u"inactive")
            f.applicationState.setActive(true);
        QVERIFY(f.state->camera()->isCameraInitialized());
        // A complete recording afterwards shows that the interrupted one left nothing behind that
        // blocks or corrupts the next.
        f.server.expect("POST", livenessPath, {200, answer(QStringLiteral("SUCCESS"))});
        f.startRecording();
        f.tick(LivenessScreenState::recordingSeconds + 1);
        QTRY_COMPARE(f.navigator.steps, QList<RecordingNavigator::Step>{stepFour});
    }

    void theAppGoingInactiveWhileTheRecordingStarts()
    {
        StateFixture f;
        f.cameras.script.holdPrepare = true;
        f.enter();
        f.faceBecomesReady();
        f.state->startVideoRecording();
        FakeCameraHandle *camera = f.camera();
        f.applicationState.setActive(false);
        // The camera's reply arrives after the camera has been disposed, so the pending start has
        // to notice that its camera is gone.
        StateFixture::releasePrepare(*camera);
        QVERIFY(camera->recordingFile.isEmpty()); // never told to record once disposed
        // Recording was not reached, so the button keeps its state, unlike a loss in the middle of
        // a recording, which sets it to NotReady.
        QCOMPARE(f.notifier.captureButtonState(), State::Ready);
        f.tick(LivenessScreenState::recordingSeconds + 2);
        QCOMPARE(f.state->countdown(), 7);
        QVERIFY(f.toastsShown().isEmpty());
    }

    // Leaving releases the camera, the timers and the checks, and hands the shared state back not ready.
    void leavingWhileRecording()
    {
        StateFixture f;
        f.enter();
        f.startRecording();
        f.tick(2);
        // Leaving may delete the handle as well as dispose it, and the QPointer turns null in that
        // case instead of dangling.
        const QPointer<FakeCameraHandle> camera = f.camera();
        f.state.reset();
        QVERIFY(!camera || camera->disposed());
        QCOMPARE(f.cameras.liveCount(), 0);
        // A countdown timer left active would go on calling into a destroyed state.
        QCOMPARE(f.timers.activeTimers(), 0);
        QCOMPARE(f.notifier.captureButtonState(), State::NotReady);
        QVERIFY(f.filesInVideoFolder().isEmpty());
    }

    void leavingWhileTheVideoIsJudged()
    {
        StateFixture f;
        f.enter();
        // A success is used on purpose: it is the answer that would open step four if it were
        // still acted upon.
        f.server.expect("POST", livenessPath, {200, answer(QStringLiteral("SUCCESS"))});
        f.startRecording();
        f.tick(LivenessScreenState::recordingSeconds + 1);
        QCOMPARE(f.notifier.captureButtonState(), State::Processing);
        f.state.reset();
        QCOMPARE(f.timers.activeTimers(), 0);
        // The answer finds no screen to act on: no step four opened from the screen below, and the
        // next liveness screen starts not ready.
        QTRY_COMPARE(f.notifier.captureButtonState(), State::NotReady);
        QCOMPARE(f.server.requests().size(), 1);
        QVERIFY(f.navigator.steps.isEmpty());
        // Removing the video does not depend on the screen being there when the answer comes.
        QVERIFY(f.filesInVideoFolder().isEmpty());
    }

    void theCloseControlStartsDocumentCaptureAgain()
    {
        StateFixture f;
        f.enter();
        f.state->onBackPressed();
        // The capture screen replaces the liveness screen, whereas step four is opened on top of
        // it.
        QCOMPARE(f.navigator.steps,
                 (QList<RecordingNavigator::Step>{
                     {RecordingNavigator::Move::Replace, Routes::screen(Screen::Id::EKycStepThreeFrontCamera)}}));
    }

    // A screen closed while the face was ready, or left after a success, must not hand a ready
    // capture control to the next one: it has seen no face yet.
    void aScreenOpenedAgainStartsNotReady_data()
    {
        QTest::addColumn<bool>("afterSuccess");
        QTest::newRow("closed while ready") << false;
        QTest::newRow("after a judged video") << true;
    }
    void aScreenOpenedAgainStartsNotReady()
    {
        QFETCH(bool, afterSuccess);
        StateFixture f;
        f.enter();
        if (afterSuccess) {
            f.recordAndUpload({200, answer(QStringLiteral("SUCCESS"))});
        } else {
            f.faceBecomesReady();
            // The navigator here merely records the move, so the state lives on and the button
            // stays Ready until the reset below.
            f.state->onBackPressed();
        }
        // Checks the starting point: unless the first screen really leaves Ready and a message
        // behind, the comparisons after the second enter() would prove nothing.
        QCOMPARE(f.notifier.captureButtonState(), State::Ready);
        QVERIFY(!f.notifier.livenessMessage().isEmpty());
        f.state.reset();

        f.enter();
        QCOMPARE(f.notifier.captureButtonState(), State::NotReady);
        QCOMPARE(f.notifier.livenessMessage(), QString());
        // The press has to be refused by the new screen too, not just look disabled.
        f.state->startVideoRecording();
        QCOMPARE(f.notifier.captureButtonState(), State::NotReady);
        QVERIFY(!f.camera()->isRecordingVideo());
    }

    // The checks are built once, on the first drawing that has a size.
    void theChecksWaitForTheScreensSize()
    {
        StateFixture f;
        f.listing.provide(f.cameras.cameras);
        // Built by hand instead of through enter(), so that the sizes below are the first ones the
        // state is given.
        f.state = std::make_unique<LivenessScreenState>(
            LivenessScreenState::Dependencies{f.cameras, f.applicationState, f.permission, f.notifier, f.timers, f.api,
                                              f.navigator, f.dialogs, f.toasts},
            f.listing,
            LivenessScreenState::Settings{model_assets::standInModelDirectory(), f.videoFolder.path(), Platform::Ios});
        QSignalSpy changed(f.state.get(), &ChangeNotifier::changed);
        // A size that is too small must not use up the single build, or the checks would be
        // missing once the real size arrives.
        f.state->initTRESKSDK(QSizeF(0, 0));
        QVERIFY(!f.state->isSdkReady());
        f.state->initTRESKSDK(QSizeF(390, 300)); // too short for the oval's margins
        QVERIFY(!f.state->isSdkReady());
        f.state->initTRESKSDK(phoneScreen);
        QVERIFY(f.state->isSdkReady());
        const FaceValidation *built = f.state->faceValidation();
        // A later, different size keeps the same object, so the checks stay laid out for the first
        // usable size.
        f.state->initTRESKSDK(QSizeF(320, 568));
        QCOMPARE(f.state->faceValidation(), built);
        // Four calls, one notification: the two refused sizes and the repeated call are silent.
        QCOMPARE(changed.count(), 1);
    }
};

// No window is needed, but the core application is: its event loop delivers the server's answers.
QTEST_GUILESS_MAIN(LivenessScreenStateTest)
#include "tst_liveness_screen_state.moc"
