#include "driver/screen_names.h"
#include "ekyc/key_value_store.h"
#include "shell/ekyc_module.h"
#include "shell/module_qml.h"
#include "shell/routes.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_three/ekyc_step_three_notifier.h"
#include "support/covering_stack.h"
#include "support/fake_camera.h"
#include "support/quick_fixture.h"
#include "support/recording_shell.h"

#include <QPainter>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

using namespace ekyc;

namespace {

const QUrl frontCamera(QStringLiteral("qrc:/EKyc/step_three/EKycStepThreeFrontCamera.qml"));
const QUrl backCamera(QStringLiteral("qrc:/EKyc/step_three/EKycStepThreeBackCamera.qml"));
const QUrl frontReview(QStringLiteral("qrc:/EKyc/step_three/EKycStepThreeFrontCameraReview.qml"));
const QUrl backReview(QStringLiteral("qrc:/EKyc/step_three/EKycStepThreeBackCameraReview.qml"));
const QUrl liveness(QStringLiteral("qrc:/EKyc/step_three/EKycStepThreeLiveness.qml"));

QImage card()
{
    QImage image(640, 400, QImage::Format_RGBA8888);
    image.fill(QColor(200, 40, 40));
    return image;
}

// The real module on the fake camera; the screens it opens are taken as present, so the
// navigator's stack shows where the customer went.
struct ScreenFixture {
    explicit ScreenFixture(int width = 375, int height = 812)
        : module({}, store, host, [](Screen::Id) { return QUrl(QStringLiteral("qrc:/x")); }, nullptr,
                 {&cameras, nullptr, &appState, &permission}),
          quick(QSize(width, height))
    {
        installModule(quick.engine(), module);
        module.start(cameras.cameras);
    }

    bool load(const QUrl &url, const QVariantMap &arguments = {})
    {
        return quick.load(url, arguments) && quick.driver().settle();
    }
    QQuickItem *item(const QString &path) const { return quick.find(path); }
    bool shown(const QString &path) const
    {
        QQuickItem *found = item(path);
        return found && found->isVisible();
    }
    // Whether the text at `path` is drawn whole: not elided, inside the window's width.
    bool readable(const QString &path) const
    {
        QQuickItem *text = item(path);
        if (!text || text->property("truncated").toBool() || text->property("text").toString().isEmpty())
            return false;
        const QRectF drawn = text->mapRectToScene(
            QRectF(0, 0, text->property("contentWidth").toReal(), text->property("contentHeight").toReal()));
        return drawn.left() >= 0 && drawn.right() <= text->window()->width() && drawn.height() <= text->height() + 1;
    }

    MemoryKeyValueStore store;
    RecordingHostChannel host;
    FakeCameraService cameras;
    FakeApplicationState appState;
    FakeCameraPermission permission;
    EKycModule module;
    QuickFixture quick;
};

} // namespace

class CaptureScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void widths_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("320 points") << 320;
        QTest::newRow("375 points") << 375;
    }

    void captureTextsAreReadable_data() { widths_data(); }
    void captureTextsAreReadable()
    {
        QFETCH(int, width);
        for (const QUrl &url : {frontCamera, backCamera}) {
            ScreenFixture fixture(width);
            QVERIFY(fixture.load(url));
            for (const char *path : {"capture.title", "capture.instruction"})
                QVERIFY2(fixture.readable(QString::fromLatin1(path)), path);
        }
    }

    // The camera picture shows once frames come, behind the window; until then, and when the
    // camera fails, nothing is drawn there.
    void previewShowsTheCamerasFrames()
    {
        ScreenFixture fixture;
        QVERIFY(fixture.load(frontCamera));
        QUICK_FIND(preview, fixture.quick, "capture.preview");
        QVERIFY(preview->isVisible());
        FakeCameraHandle *camera = fixture.cameras.last();
        QVERIFY(camera);
        QCOMPARE(preview->property("framesShown").toInt(), 0);
        camera->deliver(fakeYuvFrame({1280, 720}, 200));
        QTRY_VERIFY(preview->property("framesShown").toInt() > 0);
        // Grey 200 in the strip below the band, left of the window's strip, is the camera's.
        const QImage drawn = fixture.quick.grab();
        QVERIFY(!drawn.isNull());
        const QColor inWindow = drawn.pixelColor(drawn.width() / 2, int(300 * drawn.height() / 812.0));
        QVERIFY2(qAbs(inWindow.red() - inWindow.blue()) < 12 && inWindow.red() > 120, qPrintable(inWindow.name()));
    }

    void previewHiddenWhenTheCameraFails()
    {
        ScreenFixture fixture;
        fixture.cameras.script.initialiseError = QStringLiteral("CameraAccessDenied");
        QVERIFY(fixture.load(frontCamera));
        QVERIFY(!fixture.shown("capture.preview"));
        // The controls stay: the capture and switch buttons are there to press.
        QVERIFY(fixture.shown("capture.button"));
        QVERIFY(fixture.shown("capture.switch"));
    }

    void refusedCameraSaysWhyAndAsksAgain_data()
    {
        using namespace ScreenNames;
        QTest::addColumn<QUrl>("screen");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("controls"); // of the camera, not usable without it
        QTest::addColumn<QString>("preview");
        QTest::newRow("front") << frontCamera << Capture::cameraRefused
                               << QStringList{Capture::button, Capture::switchCamera} << Capture::preview;
        QTest::newRow("back") << backCamera << Capture::cameraRefused
                              << QStringList{Capture::button, Capture::switchCamera} << Capture::preview;
        QTest::newRow("liveness") << liveness << Liveness::cameraRefused
                                  << QStringList{Liveness::capture, Liveness::switchCamera} << Liveness::preview;
    }

    // A refused camera leaves no dead screen: the customer reads why, whole at 360 points, and asks
    // again in place of the camera's controls; a grant brings the camera and its controls back.
    void refusedCameraSaysWhyAndAsksAgain()
    {
        QFETCH(QUrl, screen);
        QFETCH(QString, refusal);
        QFETCH(QStringList, controls);
        QFETCH(QString, preview);
        using ScreenNames::in;
        const QString message = in(refusal, ScreenNames::CameraRefused::message);
        const QString askAgain = in(refusal, ScreenNames::CameraRefused::askAgain);
        ScreenFixture fixture(360, 640);
        fixture.permission.reply = FakeCameraPermission::Reply::Refuse;
        QVERIFY(fixture.load(screen));

        QVERIFY(fixture.shown(refusal));
        QCOMPARE(fixture.item(message)->property("text").toString(),
                 QStringLiteral("Ứng dụng chưa được cấp quyền sử dụng camera. Quý khách vui lòng cho phép truy cập "
                                "camera để tiếp tục."));
        QCOMPARE(fixture.item(message)->property("textFormat").toInt(), int(Qt::PlainText));
        QVERIFY(fixture.readable(message));
        QCOMPARE(fixture.item(in(askAgain, ScreenNames::Kit::actionCaption))->property("text").toString(),
                 QStringLiteral("Cấp quyền"));
        QVERIFY(fixture.readable(in(askAgain, ScreenNames::Kit::actionCaption)));
        for (const QString &control : controls)
            QVERIFY2(!fixture.shown(control), qPrintable(control));
        QVERIFY(!fixture.shown(preview));
        QVERIFY(fixture.cameras.opened.isEmpty());

        // Refused again: nothing changes but the count of requests.
        QVERIFY(fixture.quick.click(fixture.item(askAgain)));
        QCOMPARE(fixture.permission.requestCount, 2);
        QVERIFY(fixture.shown(refusal));
        QVERIFY(fixture.cameras.opened.isEmpty());

        fixture.permission.reply = FakeCameraPermission::Reply::Grant;
        QVERIFY(fixture.quick.click(fixture.item(askAgain)));
        QCOMPARE(fixture.permission.requestCount, 3);
        QTRY_VERIFY(!fixture.shown(refusal));
        for (const QString &control : controls)
            QVERIFY2(fixture.shown(control), qPrintable(control));
        QCOMPARE(fixture.cameras.opened.size(), 1);
        QTRY_VERIFY(fixture.shown(preview));
    }

    // The error box holds the service's text as it came, markup included.
    void errorBoxDrawsPlainText()
    {
        ScreenFixture fixture;
        QVERIFY(fixture.load(backCamera));
        QVERIFY(!fixture.shown("capture.errorBox"));
        EKycStepThreeNotifier &stepThree = fixture.module.stepThreeNotifier();
        stepThree.setCaptureBackCameraErrorMessage(QStringLiteral("<b>Ảnh</b> mờ"));
        stepThree.setIsCaptureBackCameraError(true);
        QTRY_VERIFY(fixture.shown("capture.errorBox"));
        QUICK_FIND(text, fixture.quick, "capture.errorText");
        QCOMPARE(text->property("text").toString(), QStringLiteral("<b>Ảnh</b> mờ"));
        QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));
        // The front screen's box is its own.
        ScreenFixture front;
        QVERIFY(front.load(frontCamera));
        QVERIFY(!front.shown("capture.errorBox"));
    }

    // While the upload runs the window shows the held picture and the button a busy ring.
    void heldPictureAndBusyRing()
    {
        ScreenFixture fixture;
        QVERIFY(fixture.load(frontCamera));
        QVERIFY(fixture.shown("capture.outline"));
        QVERIFY(!fixture.shown("capture.busy"));
        EKycStepThreeNotifier &stepThree = fixture.module.stepThreeNotifier();
        stepThree.setCapturedFrontImage(card());
        stepThree.setIsLoading(true);
        QTRY_VERIFY(fixture.shown("capture.heldImage"));
        QVERIFY(!fixture.shown("capture.outline"));
        QVERIFY(fixture.shown("capture.busy"));
        QVERIFY(fixture.shown("capture.uploadPercent"));
        QCOMPARE(fixture.item("capture.uploadPercent")->property("text").toString(), QStringLiteral("0%"));
        QVERIFY(fixture.readable("capture.uploadPercent"));
        QVERIFY(!fixture.shown("capture.buttonImage"));
        stepThree.clearCapturedFrontImage();
        stepThree.setIsLoading(false);
        QTRY_VERIFY(fixture.shown("capture.outline"));
        QVERIFY(fixture.shown("capture.buttonImage"));
        QVERIFY(!fixture.shown("capture.uploadPercent"));
    }

    void leavingTheScreenDisposesItsCamera()
    {
        ScreenFixture fixture;
        QVERIFY(fixture.load(frontCamera));
        QCOMPARE(fixture.cameras.liveCount(), 1);
        delete fixture.quick.root();
        QCOMPARE(fixture.cameras.liveCount(), 0);
    }

    // The screen under the review holds no camera, and has it again once the review is closed.
    void screenUnderTheNextOneReleasesItsCamera_data()
    {
        QTest::addColumn<QUrl>("screen");
        QTest::newRow("front") << frontCamera;
        QTest::newRow("back") << backCamera;
    }
    void screenUnderTheNextOneReleasesItsCamera()
    {
        QFETCH(QUrl, screen);
        ScreenFixture fixture;
        CoveringStack stack(fixture.quick);
        QVERIFY(stack.load());
        QVERIFY(stack.open(screen));
        QTRY_COMPARE(fixture.cameras.liveCount(), 1);
        QVERIFY(fixture.cameras.last()->streaming());
        FakeCameraHandle *first = fixture.cameras.last();

        QVERIFY(stack.cover());
        QCOMPARE(fixture.cameras.liveCount(), 0);
        QVERIFY(!fixture.shown("capture.preview"));

        QVERIFY(stack.uncover());
        QTRY_COMPARE(fixture.cameras.liveCount(), 1);
        QVERIFY(fixture.cameras.last() != first);
        QCOMPARE(fixture.cameras.last()->description(), first->description());
        QVERIFY(fixture.cameras.last()->streaming());
        QTRY_VERIFY(fixture.shown("capture.preview"));
    }

    // Shown on the stack, the screen takes the keyboard: Enter takes the picture, as the capture
    // button does.
    void enterTakesThePicture()
    {
        ScreenFixture fixture;
        CoveringStack stack(fixture.quick);
        QVERIFY(stack.load());
        QVERIFY(stack.open(frontCamera));
        QTRY_COMPARE(fixture.cameras.liveCount(), 1);
        QQuickItem *screen = fixture.quick.root()->property("currentItem").value<QQuickItem *>();
        QVERIFY(screen);
        QTRY_VERIFY(screen->property("screenState").value<QObject *>()->property("isSdkReady").toBool());
        fixture.cameras.last()->deliver(fakeYuvFrame({1280, 720}, 200));
        QSignalSpy told(&fixture.module.stepThreeNotifier(), &EKycStepThreeNotifier::changed);
        QTest::keyClick(&fixture.quick.window(), Qt::Key_Return);
        QVERIFY(!told.isEmpty());
    }

    void reviewRows_data()
    {
        QTest::addColumn<QUrl>("screen");
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<QStringList>("rows"); // shown, in order
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("front") << frontReview
                               << QVariantMap{{"image", card()},
                                              {"name", "NGUYỄN VĂN A"},
                                              {"pid", "079123456789"},
                                              {"dob", "01/01/1990"}}
                               << QStringList{"review.name", "review.pid", "review.dob"} << QStringList{};
        QTest::newRow("back") << backReview
                              << QVariantMap{{"image", card()},
                                             {"issueDate", "01/01/2021"},
                                             {"doe", "01/01/2031"},
                                             {"issueLoc",
                                              "CỤC TRƯỞNG CỤC CẢNH SÁT QUẢN LÝ HÀNH CHÍNH VỀ TRẬT TỰ XÃ HỘI"},
                                             {"type", "new_back"}}
                              << QStringList{"review.issueDate", "review.doe", "review.issueLoc"} << QStringList{};
        QTest::newRow("old back") << backReview
                                  << QVariantMap{{"image", card()},
                                                 {"issueDate", "01/01/2015"},
                                                 {"doe", "01/01/2030"},
                                                 {"issueLoc", "CA TP HCM"},
                                                 {"type", "old_back"}}
                                  << QStringList{"review.issueDate", "review.issueLoc"} << QStringList{"review.doe"};
    }

    // What the service read, each row readable; an old-style back has no date of expiry.
    void reviewRows()
    {
        QFETCH(QUrl, screen);
        QFETCH(QVariantMap, arguments);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, hidden);
        ScreenFixture fixture(320);
        QVERIFY(fixture.load(screen, arguments));
        qreal previousTop = -1;
        for (const QString &row : rows) {
            QQuickItem *shown = fixture.item(row);
            QVERIFY2(shown && shown->isVisible(), qPrintable(row));
            const qreal top = shown->mapToScene({0, 0}).y();
            QVERIFY2(top > previousTop, qPrintable(row));
            previousTop = top;
            QVERIFY2(fixture.readable(row + QStringLiteral("/EKycLabelInfo.value")), qPrintable(row));
        }
        for (const QString &row : hidden)
            QVERIFY2(!fixture.shown(row), qPrintable(row));
        QVERIFY(fixture.readable(QStringLiteral("review.title")));
        QVERIFY(fixture.readable(QStringLiteral("review.note")));
    }

    void reviewButtons_data()
    {
        QTest::addColumn<QUrl>("screen");
        QTest::addColumn<bool>("front");
        QTest::newRow("front") << frontReview << true;
        QTest::newRow("back") << backReview << false;
    }

    // "Chụp lại" lets the held picture go and goes back; "Tiếp tục" opens the next capture step.
    void reviewButtons()
    {
        QFETCH(QUrl, screen);
        QFETCH(bool, front);
        ScreenFixture fixture;
        StackNavigator &navigator = fixture.module.navigator();
        navigator.open(Routes::screen(Screen::Id::EKycStepThree));
        navigator.open(
            Routes::screen(front ? Screen::Id::EKycStepThreeFrontCamera : Screen::Id::EKycStepThreeBackCamera));
        navigator.open(Routes::screen(front ? Screen::Id::EKycStepThreeFrontCameraReview
                                            : Screen::Id::EKycStepThreeBackCameraReview));
        QVERIFY(fixture.load(screen, {{"image", card()}}));
        EKycStepThreeNotifier &stepThree = fixture.module.stepThreeNotifier();
        if (front)
            stepThree.setCapturedFrontImage(card());
        else
            stepThree.setCapturedBackImage(card());

        QUICK_FIND(proceed, fixture.quick, "review.proceed/EKycButtonAction.button");
        QVERIFY(fixture.quick.click(proceed));
        QCOMPARE(navigator.stack().constLast().screen,
                 front ? Screen::Id::EKycStepThreeBackCamera : Screen::Id::EKycStepThreeLivenessInstruction);
        navigator.close();

        QUICK_FIND(retake, fixture.quick, "review.retake/EKycButtonActionNoBg.button");
        QVERIFY(fixture.quick.click(retake));
        QCOMPARE(navigator.stack().constLast().screen,
                 front ? Screen::Id::EKycStepThreeFrontCamera : Screen::Id::EKycStepThreeBackCamera);
        QVERIFY(!(front ? stepThree.isCapturedFront() : stepThree.isCapturedBack()));
    }
};

QTEST_MAIN(CaptureScreensTest)
#include "tst_capture_screens.moc"
