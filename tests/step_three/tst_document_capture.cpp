#include "helpers/event_helper.h"
#include "identity_checks/ai_service/models/model_assets.h"
#include "identity_checks/utils/image_utils.h"
#include "shell/routes.h"
#include "step_three/document_capture_screen_state.h"
#include "step_three/ekyc_step_three_notifier.h"
#include "support/api_test_support.h"
#include "support/fake_camera.h"
#include "support/fixtures.h"
#include "support/frames.h"
#include "support/recording_shell.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace ekyc;

using Side = DocumentCaptureScreenState::Side;

namespace {

const QByteArray frontPath = "/user-api/lead-auth/private/api/pid/front";
const QByteArray backPath = "/user-api/lead-auth/private/api/pid/back";
const QSizeF phone(375, 812);

// A frame whose guide-frame cut the stand-in document model reads as `result`.
// As the fake back camera's sensor, turned 90 degrees, reads the upright picture out: turned back.
CameraFrame frameShowing(CardValidationClass result)
{
    const QSize upright(720, 1280);
    const QImage picture = fixtures::marked(
        upright, {static_cast<int>(result), guideFrameRect(upright, phone, {16, 210, phone.width() - 32, 228})});
    return test_frames::yuv420FromImage(ImageUtils::rotateClockwise(picture, 270));
}

QByteArray accepted(const QJsonObject &data)
{
    return QJsonDocument(QJsonObject{{"status", "SUCCESS"}, {"message", ""}, {"data", data}}).toJson();
}

// One capture screen's state on the fake camera, the real document check with the stand-in
// model, and the step's holder on a loopback service.
struct Fixture : ApiFixture {
    explicit Fixture(Side side, QList<CameraDescriptor> cameraList = FakeCameraService().cameras)
        : state({{cameras, appState, permission}, stepThree, events, toasts, navigator, {}, Platform::Desktop}, side,
                listed(std::move(cameraList)))
    {
    }

    CameraListing &listed(QList<CameraDescriptor> cameraList)
    {
        listing.provide(std::move(cameraList));
        return listing;
    }

    // Takes the screen out of the customer's sight (`hidden`) or back, by the next screen covering it
    // or by the app going to the background.
    void putOutOfSight(bool byCovering, bool hidden)
    {
        if (byCovering)
            state.session()->setCovered(hidden);
        else
            appState.setActive(!hidden);
    }

    // The screen started and laid out, its model loaded, a frame on the camera.
    void ready(const CameraFrame &frame)
    {
        state.start();
        state.initTRESKSDK(phone);
        QVERIFY(state.isSdkReady());
        QVERIFY(cameras.last());
        cameras.last()->deliver(frame);
    }
    // Presses until the model has loaded and answered (a press before does nothing), and not once
    // more. `answered` must stay true once the press took effect: an upload may be over already.
    void pressUntilClassified(const std::function<bool()> &answered)
    {
        const QDeadlineTimer deadline(std::chrono::seconds(20));
        while (!answered() && !deadline.hasExpired()) {
            state.takePicture();
            if (!answered())
                QTest::qWait(10);
        }
        QVERIFY(answered());
    }

    QTemporaryDir folder;
    RecordingNavigator navigator;
    RecordingDialogs dialogs;
    RecordingHostChannel host;
    EventHelper events{host};
    FakeCameraService cameras;
    CameraListing listing{cameras};
    FakeApplicationState appState;
    FakeCameraPermission permission;
    RecordingLinkOpener links;
    EKycStepThreeNotifier stepThree{{api, navigator, toasts, links, folder.path(), settings.generalTermsUrl}};
    DocumentCaptureScreenState state;
};

} // namespace

class DocumentCaptureTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pictureOutcomes_data()
    {
        QTest::addColumn<Side>("side");
        QTest::addColumn<CardValidationClass>("shown");
        QTest::addColumn<QString>("errorBox"); // empty: accepted and uploaded
        QTest::newRow("front side on the front screen") << Side::Front << CardValidationClass::valid_front_CCCD << "";
        QTest::newRow("back side on the front screen")
            << Side::Front << CardValidationClass::valid_back_CCCD << "Hãy sử dụng đúng mặt giấy tờ tùy thân";
        QTest::newRow("front side on the back screen")
            << Side::Back << CardValidationClass::valid_front_chip << "Hãy sử dụng đúng mặt giấy tờ tùy thân";
        QTest::newRow("back side on the back screen") << Side::Back << CardValidationClass::valid_back_chip << "";
        QTest::newRow("passport on the front screen") << Side::Front << CardValidationClass::valid_PASSPORT << "";
        QTest::newRow("passport on the back screen") << Side::Back << CardValidationClass::valid_PASSPORT << "";
    }

    // A refused picture never reaches the service and says why in the screen's error box; an
    // accepted one is uploaded to its side's address at once.
    void pictureOutcomes()
    {
        QFETCH(Side, side);
        QFETCH(CardValidationClass, shown);
        QFETCH(QString, errorBox);
        Fixture fixture(side);
        const bool uploads = errorBox.isEmpty();
        if (uploads)
            fixture.server.expect("POST", side == Side::Front ? frontPath : backPath, {200, accepted({})});
        fixture.ready(frameShowing(shown));
        const auto boxShown = [&] {
            return side == Side::Front ? fixture.stepThree.isCaptureFrontCameraError()
                                       : fixture.stepThree.isCaptureBackCameraError();
        };
        const auto boxText = [&] {
            return side == Side::Front ? fixture.stepThree.captureFrontCameraErrorMessage()
                                       : fixture.stepThree.captureBackCameraErrorMessage();
        };
        if (uploads) {
            fixture.pressUntilClassified(
                [&] { return fixture.stepThree.isLoading() || !fixture.server.requests().isEmpty(); });
            QTRY_VERIFY(!fixture.stepThree.isLoading());
            QCOMPARE(fixture.server.requests().size(), 1);
            QVERIFY(!boxShown());
        } else {
            fixture.pressUntilClassified(boxShown);
            QCOMPARE(boxText(), errorBox);
            QVERIFY(fixture.server.requests().isEmpty());
        }
    }

    void refusalOfTheServiceFillsTheErrorBox()
    {
        Fixture fixture(Side::Front);
        fixture.server.expect(
            "POST", frontPath,
            {200, QJsonDocument(QJsonObject{{"status", "FAIL"}, {"message", "Ảnh mờ, vui lòng chụp lại."}}).toJson()});
        fixture.ready(frameShowing(CardValidationClass::valid_front_CCCD));
        fixture.pressUntilClassified(
            [&] { return fixture.stepThree.isLoading() || !fixture.server.requests().isEmpty(); });
        QTRY_VERIFY(!fixture.stepThree.isLoading());
        QVERIFY(fixture.stepThree.isCaptureFrontCameraError());
        QCOMPARE(fixture.stepThree.captureFrontCameraErrorMessage(), QStringLiteral("Ảnh mờ, vui lòng chụp lại."));
        QVERIFY(!fixture.stepThree.isCapturedFront());
        QVERIFY(fixture.navigator.steps.isEmpty());
    }

    void pressBeforeAnyFrameDoesNothing()
    {
        Fixture fixture(Side::Front);
        fixture.state.start();
        fixture.state.initTRESKSDK(phone);
        QSignalSpy redraws(&fixture.stepThree, &EKycStepThreeNotifier::changed);
        fixture.state.takePicture();
        QCOMPARE(redraws.size(), 0);
        QVERIFY(fixture.toastsShown().isEmpty());
    }

    // A screen laid out at 0 x 0 cannot place its guide frame: it waits for a real size.
    void documentCheckWaitsForLayout()
    {
        Fixture fixture(Side::Front);
        fixture.state.initTRESKSDK({0, 0});
        QVERIFY(!fixture.state.isSdkReady());
        fixture.state.initTRESKSDK(phone);
        QVERIFY(fixture.state.isSdkReady());
    }

    // The converter's reason is English and about bytes: it goes to the log, and the customer sees
    // the screen as it was; the next press takes a newer frame.
    void brokenFrameIsLoggedAndShowsNothing_data()
    {
        QTest::addColumn<Side>("side");
        QTest::newRow("front") << Side::Front;
        QTest::newRow("back") << Side::Back;
    }
    void brokenFrameIsLoggedAndShowsNothing()
    {
        QFETCH(Side, side);
        Fixture fixture(side);
        const auto shown =
            side == Side::Front ? CardValidationClass::valid_front_CCCD : CardValidationClass::valid_back_CCCD;
        CameraFrame broken = frameShowing(shown);
        broken.planes[0].bytes.truncate(100);
        fixture.ready(broken);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("plane 0 holds 100 bytes")));
        fixture.state.takePicture();
        QVERIFY(fixture.toastsShown().isEmpty());
        QVERIFY(!fixture.stepThree.isCaptureFrontCameraError() && !fixture.stepThree.isCaptureBackCameraError());
        QVERIFY(fixture.stepThree.captureFrontCameraErrorMessage().isEmpty());
        QVERIFY(fixture.stepThree.captureBackCameraErrorMessage().isEmpty());
        QVERIFY(fixture.server.requests().isEmpty());
    }

    void startOpensTheDocumentCamera_data()
    {
        QTest::addColumn<Side>("side");
        QTest::addColumn<bool>("audio");
        QTest::addColumn<int>("hostEvents");
        QTest::newRow("front") << Side::Front << false << 1;
        QTest::newRow("back") << Side::Back << true << 0;
    }

    // Entry 0 at the high preset; the front screen tells the host that step three began, the back
    // screen leaves audio at the camera's default (on).
    void startOpensTheDocumentCamera()
    {
        QFETCH(Side, side);
        QFETCH(bool, audio);
        QFETCH(int, hostEvents);
        Fixture fixture(side);
        fixture.state.start();
        FakeCameraHandle *camera = fixture.cameras.last();
        QVERIFY(camera);
        QCOMPARE(camera->description(), fixture.cameras.cameras.at(0));
        QCOMPARE(camera->preset, ResolutionPreset::High);
        QCOMPARE(camera->audio, audio);
        QVERIFY(fixture.state.session()->isCameraInitialized());
        QVERIFY(camera->streaming());
        QTRY_COMPARE(fixture.host.events.size(), hostEvents);
        if (hostEvents)
            QCOMPARE(fixture.host.events.first(),
                     std::pair(QStringLiteral("step_three"), QStringLiteral("step three front camera")));
    }

    void failedInitialisationHidesThePreview()
    {
        Fixture fixture(Side::Front);
        fixture.cameras.script.initialiseError = QStringLiteral("CameraAccessDenied");
        QLoggingCategory::setFilterRules(QStringLiteral("ekyc.camera.debug=true"));
        QTest::ignoreMessage(QtDebugMsg, "Error initializing camera: CameraAccessDenied");
        fixture.state.start();
        QVERIFY(!fixture.state.session()->isCameraInitialized());
        QVERIFY(!fixture.cameras.last()->streaming());
        // The controls still work: a press does nothing without a frame, the back arrow closes.
        fixture.state.takePicture();
        fixture.state.onBackPressed();
        QCOMPARE(fixture.navigator.steps.size(), 1);
        QLoggingCategory::setFilterRules(QString());
    }

    void switchControl_data()
    {
        QTest::addColumn<int>("cameraCount");
        QTest::addColumn<QList<int>>("opened"); // entries opened: at start, then per press
        QTest::newRow("two cameras") << 2 << QList<int>{0, 0, 1, 0};
        QTest::newRow("one camera") << 1 << QList<int>{0, 0, 0, 0};
        QTest::newRow("no camera") << 0 << QList<int>{};
    }

    // The first press reopens entry 0, the next entry 1; a device with fewer cameras opens what
    // it has, one without any opens nothing.
    void switchControl()
    {
        QFETCH(int, cameraCount);
        QFETCH(QList<int>, opened);
        FakeCameraService all;
        Fixture fixture(Side::Front, all.cameras.mid(0, cameraCount));
        fixture.state.start();
        for (int press = 0; press < 3; ++press)
            fixture.state.session()->switchCamera();
        QCOMPARE(fixture.cameras.opened.size(), opened.size());
        for (int i = 0; i < opened.size(); ++i) {
            QVERIFY(fixture.cameras.opened.at(i) || i + 1 < opened.size());
            if (const FakeCameraHandle *camera = fixture.cameras.opened.at(i))
                QCOMPARE(camera->description(), all.cameras.at(opened.at(i)));
        }
        // Each camera opened disposes the one before; one is open at the end at most.
        QCOMPARE(fixture.cameras.liveCount(), opened.isEmpty() ? 0 : 1);
    }

    // Out of sight, in the background or under the next screen, the camera is released; the other
    // cause coming and going meanwhile brings nothing back, and the same camera returns once the
    // screen is seen again.
    void outOfSightReleasesAndReopensTheCamera_data()
    {
        QTest::addColumn<bool>("covered");
        QTest::newRow("app in the background") << false;
        QTest::newRow("covered by the next screen") << true;
    }
    void outOfSightReleasesAndReopensTheCamera()
    {
        QFETCH(bool, covered);
        Fixture fixture(Side::Front);
        CameraScreenSession &session = *fixture.state.session();
        fixture.state.start();
        session.switchCamera();
        session.switchCamera(); // entry 1 is open now
        FakeCameraHandle *before = fixture.cameras.last();
        fixture.putOutOfSight(covered, true);
        QVERIFY(before->disposed());
        QVERIFY(!session.isCameraInitialized());
        fixture.putOutOfSight(!covered, true);
        fixture.putOutOfSight(!covered, false);
        QCOMPARE(fixture.cameras.liveCount(), 0);
        fixture.putOutOfSight(covered, false);
        FakeCameraHandle *after = fixture.cameras.last();
        QVERIFY(after != before);
        QCOMPARE(after->description(), fixture.cameras.cameras.at(1));
        QVERIFY(session.isCameraInitialized());
        QVERIFY(after->streaming());
        QCOMPARE(fixture.cameras.liveCount(), 1);
    }

    // A camera that never became ready is not reopened by a return to the foreground.
    void backgroundWithoutAReadyCameraReopensNothing()
    {
        Fixture fixture(Side::Front);
        fixture.cameras.script.initialiseError = QStringLiteral("busy");
        fixture.state.start();
        fixture.appState.setActive(false);
        fixture.appState.setActive(true);
        QCOMPARE(fixture.cameras.opened.size(), 1);
    }

    // Back in sight, a press before the reopened camera's first frame does nothing: the frame from
    // before may no longer show the card.
    void pressAfterReturnWaitsForANewFrame_data()
    {
        QTest::addColumn<bool>("covered");
        QTest::newRow("covered by the next screen") << true;
        QTest::newRow("app in the background") << false;
    }
    void pressAfterReturnWaitsForANewFrame()
    {
        QFETCH(bool, covered);
        Fixture fixture(Side::Front);
        fixture.ready(frameShowing(CardValidationClass::valid_front_CCCD));
        QVERIFY(fixture.state.treskCameraImage());
        fixture.putOutOfSight(covered, true);
        fixture.putOutOfSight(covered, false);
        QVERIFY(fixture.state.session()->isCameraInitialized());
        QVERIFY(!fixture.state.treskCameraImage());
        QSignalSpy told(&fixture.stepThree, &EKycStepThreeNotifier::changed);
        fixture.state.takePicture();
        QVERIFY(told.isEmpty());
        QVERIFY(fixture.server.requests().isEmpty());
    }

    // A camera that gets ready once the screen is out of sight is released then, not left filming;
    // the screen gets it back when it shows again.
    void cameraReadyOutOfSightIsReleased_data()
    {
        QTest::addColumn<bool>("covered");
        QTest::newRow("covered by the next screen") << true;
        QTest::newRow("app in the background") << false;
    }
    void cameraReadyOutOfSightIsReleased()
    {
        QFETCH(bool, covered);
        Fixture fixture(Side::Front);
        fixture.cameras.script.holdInitialise = true;
        fixture.state.start();
        QPointer<FakeCameraHandle> opening = fixture.cameras.last();
        CameraScreenSession &session = *fixture.state.session();
        fixture.putOutOfSight(covered, true);
        opening->releaseInitialise();
        QTRY_VERIFY(!opening || opening->disposed());
        QVERIFY(!session.isCameraInitialized());
        QCOMPARE(fixture.cameras.liveCount(), 0);
        fixture.cameras.script.holdInitialise = false;
        fixture.putOutOfSight(covered, false);
        QCOMPARE(fixture.cameras.opened.size(), 2);
        QCOMPARE(fixture.cameras.last()->description(), fixture.cameras.cameras.at(0));
        QVERIFY(session.isCameraInitialized());
        QVERIFY(fixture.cameras.last()->streaming());
    }

    void leavingDisposesTheCamera()
    {
        Fixture fixture(Side::Front);
        fixture.state.start();
        QPointer<FakeCameraHandle> camera = fixture.cameras.last();
        fixture.state.leave();
        QVERIFY(!camera || camera->disposed());
        QCOMPARE(fixture.cameras.liveCount(), 0);
        // Nothing brings it back once the screen has gone.
        fixture.appState.setActive(false);
        fixture.appState.setActive(true);
        fixture.state.session()->switchCamera();
        QCOMPARE(fixture.cameras.liveCount(), 0);
    }
};

QTEST_MAIN(DocumentCaptureTest)
#include "tst_document_capture.moc"
