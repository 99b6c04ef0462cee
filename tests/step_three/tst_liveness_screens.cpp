#include "driver/screen_names.h"
#include "ekyc/key_value_store.h"
#include "shell/ekyc_module.h"
#include "shell/module_qml.h"
#include "shell/routes.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_three/ekyc_step_three_liveness_notifier.h"
#include "step_three/liveness_screen_state.h"
#include "support/covering_stack.h"
#include "support/fake_camera.h"
#include "support/manual_timer_source.h"
#include "support/quick_fixture.h"
#include "support/recording_shell.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

using namespace ekyc;

namespace {

using namespace ScreenNames;
using State = EKycStepThreeLivenessNotifier::CaptureButtonState;

const QUrl instructionUrl(QStringLiteral("qrc:/EKyc/step_three/EKycStepThreeLivenessInstruction.qml"));
const QUrl livenessUrl(QStringLiteral("qrc:/EKyc/step_three/EKycStepThreeLiveness.qml"));
const QString longestMessage = QStringLiteral("Xuất hiện nhiều khuôn mặt trong hình");

// The real module behind the screens, on the fake camera and the manual clock; every screen it opens is taken
// as present, so the navigator's stack shows where the customer went.
struct ScreenFixture {
    explicit ScreenFixture(QSize window = {375, 812})
        : module({}, store, host, [](Screen::Id) { return QUrl(QStringLiteral("qrc:/x")); }, &timers,
                 {&cameras, nullptr, &applicationState}),
          quick(window)
    {
        installModule(quick.engine(), module);
        module.start(cameras.cameras);
    }

    bool open(const Route &route, const QUrl &view)
    {
        module.navigator().open(route);
        return quick.load(view);
    }
    bool openLiveness() { return open(Routes::screen(Screen::Id::EKycStepThreeLiveness), livenessUrl); }

    QQuickItem *item(const QString &path) const { return quick.find(path); }
    QString text(const QString &path) const
    {
        QQuickItem *found = item(path);
        return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(path);
    }
    bool visible(const QString &path) const { return item(path) && item(path)->isVisible(); }
    QString source(const QString &path) const
    {
        QQuickItem *found = item(path);
        return found ? found->property("source").toUrl().toString() : QString();
    }
    // Where the item at `path` stands in the window.
    QRectF rect(const QString &path) const
    {
        QQuickItem *found = item(path);
        if (!found)
            return {};
        quick.driver().settle();
        return found->mapRectToScene(found->boundingRect());
    }
    LivenessScreenState *state() const
    {
        return quick.root()->property("livenessState").value<LivenessScreenState *>();
    }
    EKycStepThreeLivenessNotifier &notifier() { return module.stepThreeLivenessNotifier(); }

    // Every text shown lies within the window's width, whole: nothing cut off, nothing spilling over.
    void verifyTextsReadable() const
    {
        quick.driver().settle();
        const qreal windowWidth = quick.driver().window().width();
        int texts = 0;
        for (QQuickItem *text : quick.root()->findChildren<QQuickItem *>()) {
            if (qstrcmp(text->metaObject()->className(), "QQuickText") != 0 || !text->isVisible() ||
                text->property("text").toString().isEmpty())
                continue;
            ++texts;
            const QString what = text->property("text").toString();
            const QRectF shown = text->mapRectToScene(text->boundingRect());
            QVERIFY2(!text->property("truncated").toBool(), qPrintable(what));
            QVERIFY2(text->property("contentWidth").toReal() <= text->width() + 0.5, qPrintable(what));
            QVERIFY2(shown.left() >= 0 && shown.right() <= windowWidth + 0.5, qPrintable(what));
        }
        QVERIFY(texts > 0);
    }

    // Every picture of the screen found its asset.
    void verifyImagesLoaded(const QStringList &paths) const
    {
        for (const QString &path : paths) {
            QQuickItem *image = item(path);
            QVERIFY2(image, qPrintable(quick.explainMissing(path)));
            QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
        }
    }

    MemoryKeyValueStore store;
    RecordingHostChannel host;
    FakeCameraService cameras;
    FakeApplicationState applicationState;
    ManualTimerSource timers;
    EKycModule module;
    QuickFixture quick;
};

} // namespace

class LivenessScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("ekyc.identity_checks.debug=false")); }

    void theInstructionScreen_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("375 points") << QSize(375, 812);
        QTest::newRow("320 points") << QSize(320, 568);
    }

    void theInstructionScreen()
    {
        QFETCH(QSize, window);
        ScreenFixture f(window);
        QVERIFY(f.open(Routes::screen(Screen::Id::EKycStepThreeLivenessInstruction), instructionUrl));
        QCOMPARE(f.text(in(LivenessInstruction::indicator, Kit::indicatorTitle)),
                 QStringLiteral("Bước 3: Chụp CMND/ CCCD và quay video"));
        QCOMPARE(f.text(LivenessInstruction::title), QStringLiteral("3.3   Quay Video"));
        QCOMPARE(f.text(LivenessInstruction::lead),
                 QStringLiteral("Để thông tin nhận diện được chính xác bạn vui lòng đảm bảo"));
        QCOMPARE(f.text(LivenessInstruction::rules),
                 QStringLiteral("1. Nhìn thẳng camera và cử động nhẹ\n2. Không đeo kính, khẩu trang để đạt kết quả "
                                "tốt nhất"));
        QVERIFY(f.item(LivenessInstruction::rules)->property("lineCount").toInt() >= 2);
        QCOMPARE(f.text(LivenessInstruction::hint),
                 QStringLiteral("Nhấn <b>Bắt đầu</b> thực hiện việc xác thực thông tin"));
        QCOMPARE(f.text(in(LivenessInstruction::start, Kit::actionCaption)), QStringLiteral("Bắt đầu"));
        f.verifyImagesLoaded({LivenessInstruction::animation});
        QVERIFY(f.item(LivenessInstruction::animation)->property("playing").toBool());
        QVERIFY(f.item(LivenessInstruction::animation)->property("frameCount").toInt() > 1);
        f.verifyTextsReadable();

        QVERIFY(f.quick.click(f.item(in(LivenessInstruction::start, Kit::actionButton))));
        QCOMPARE(f.module.navigator().stack().last(), Routes::screen(Screen::Id::EKycStepThreeLiveness));
        f.module.navigator().close();
        QVERIFY(f.quick.click(f.item(in(LivenessInstruction::indicator, Kit::indicatorBack))));
        QCOMPARE(f.module.navigator().depth(), 1);
    }

    // The camera's picture shows under the oval once frames arrive; the mask darkens all but the oval.
    void thePreviewShowsUnderTheOval()
    {
        ScreenFixture f;
        QVERIFY(f.openLiveness());
        FakeCameraHandle *camera = f.cameras.last();
        QVERIFY(camera);
        QCOMPARE(camera->description().name, QStringLiteral("front"));
        QTRY_VERIFY(f.visible(Liveness::preview));
        QCOMPARE(f.item(Liveness::preview)->property("camera").value<QObject *>(), camera);
        camera->deliver(fakeYuvFrame({640, 480}, 235));
        QTRY_VERIFY(f.item(Liveness::preview)->property("framesShown").toInt() > 0);
        const QImage shown = f.quick.grab();
        const QColor inTheOval = shown.pixelColor(shown.width() / 2, shown.height() * 380 / 812);
        const QColor outside = shown.pixelColor(4, shown.height() / 2);
        QVERIFY2(inTheOval.lightness() > 200, qPrintable(inTheOval.name()));
        QVERIFY2(outside.lightness() < 150, qPrintable(outside.name()));

        // Hidden while the app is away, shown again with the reopened camera.
        f.applicationState.setActive(false);
        QTRY_VERIFY(!f.visible(Liveness::preview));
        f.applicationState.setActive(true);
        QTRY_VERIFY(f.visible(Liveness::preview));
        QCOMPARE(f.item(Liveness::preview)->property("camera").value<QObject *>(), f.cameras.last());
    }

    void theScreensTextsAndPictures_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("375 points") << QSize(375, 812);
        QTest::newRow("320 points") << QSize(320, 568);
    }

    void theScreensTextsAndPictures()
    {
        QFETCH(QSize, window);
        ScreenFixture f(window);
        QVERIFY(f.openLiveness());
        f.notifier().setLivenessMessage(longestMessage);
        QCOMPARE(f.text(Liveness::message), longestMessage);
        QCOMPARE(f.item(Liveness::message)->property("textFormat").toInt(), int(Qt::PlainText));
        QCOMPARE(f.text(Liveness::countdown), QStringLiteral("00:07"));
        f.verifyImagesLoaded({Liveness::mask, Liveness::bubble, Liveness::avatar, Liveness::captureImage,
                              Liveness::closeIcon, Liveness::switchIcon});
        f.verifyTextsReadable();
        // The guidance stays inside its bubble, and both bands keep clear of the oval.
        const QRectF bubble = f.rect(Liveness::bubble);
        const QRectF message = f.rect(Liveness::message);
        QVERIFY(bubble.contains(message));
        QVERIFY2(bubble.bottom() <= 173, qPrintable(QString::number(bubble.bottom())));
        QVERIFY(f.rect(Liveness::countdown).top() >= window.height() - 173);
        QVERIFY(f.rect(Liveness::switchCamera).right() <= window.width());
        QVERIFY(qAbs(f.rect(Liveness::capture).center().x() - window.width() / 2.0) <= 1);

        f.notifier().setLivenessMessage(QStringLiteral("Vui lòng ấn nút quay"));
        QCOMPARE(f.text(Liveness::message), QStringLiteral("Vui lòng ấn nút quay"));
    }

    void theCaptureControlShowsItsState_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("image"); // empty: the busy ring instead
        QTest::newRow("not ready") << State::NotReady << "ic_capture_disabled.png";
        QTest::newRow("ready") << State::Ready << "ic_capture.png";
        QTest::newRow("recording") << State::Recording << "ic_capture_disabled.png";
        QTest::newRow("processing") << State::Processing << "";
    }

    void theCaptureControlShowsItsState()
    {
        QFETCH(State, state);
        QFETCH(QString, image);
        ScreenFixture f;
        QVERIFY(f.openLiveness());
        f.notifier().setCaptureButtonState(state);
        f.notifier().setUploadPercent(37);
        QCOMPARE(f.visible(Liveness::captureImage), !image.isEmpty());
        QCOMPARE(f.visible(Liveness::captureBusy), image.isEmpty());
        QCOMPARE(f.visible(Liveness::uploadPercent), image.isEmpty());
        if (image.isEmpty())
            QCOMPARE(f.text(Liveness::uploadPercent), QStringLiteral("37%"));
        if (!image.isEmpty())
            QVERIFY2(f.source(Liveness::captureImage).endsWith(u'/' + image),
                     qPrintable(f.source(Liveness::captureImage)));
    }

    void theControls()
    {
        ScreenFixture f;
        QVERIFY(f.openLiveness());
        QTRY_VERIFY(f.state()->isSdkReady());
        QCOMPARE(f.module.navigator().depth(), 2);

        // Not ready: the press does nothing.
        QVERIFY(f.quick.click(f.item(Liveness::capture)));
        QCOMPARE(f.cameras.last()->prepareCount, 0);
        f.state()->onFaceLivenessCallback(true, QStringLiteral("VALID"), {});
        QVERIFY(f.quick.click(f.item(Liveness::capture)));
        QCOMPARE(f.notifier().captureButtonState(), State::Recording);
        f.timers.advance(std::chrono::seconds(1));
        QCOMPARE(f.text(Liveness::countdown), QStringLiteral("00:06"));

        QVERIFY(f.quick.click(f.item(Liveness::switchCamera)));
        QCOMPARE(f.cameras.last()->description().name, QStringLiteral("back"));
        QCOMPARE(f.notifier().captureButtonState(), State::NotReady); // the recording went with the front camera
        QCOMPARE(f.text(Liveness::countdown), QStringLiteral("00:07"));

        QVERIFY(f.quick.click(f.item(Liveness::close)));
        QCOMPARE(f.module.navigator().depth(), 2);
        QCOMPARE(f.module.navigator().stack().last(), Routes::screen(Screen::Id::EKycStepThreeFrontCamera));
    }

    // Under step four the front camera is released and the face checks get no frame; the screen shown
    // again has its camera back.
    void theScreenUnderStepFourHoldsNoCamera()
    {
        ScreenFixture f;
        f.module.navigator().open(Routes::screen(Screen::Id::EKycStepThreeLiveness));
        CoveringStack stack(f.quick);
        QVERIFY(stack.load());
        QVERIFY(stack.open(livenessUrl));
        QTRY_COMPARE(f.cameras.liveCount(), 1);
        FakeCameraHandle *front = f.cameras.last();
        QCOMPARE(front->description(), f.cameras.cameras.at(LivenessScreenState::livenessEntry));
        QVERIFY(front->streaming());

        QVERIFY(stack.cover());
        QCOMPARE(f.cameras.liveCount(), 0);

        QVERIFY(stack.uncover());
        QTRY_COMPARE(f.cameras.liveCount(), 1);
        QVERIFY(f.cameras.last() != front);
        QCOMPARE(f.cameras.last()->description(), front->description());
        QVERIFY(f.cameras.last()->streaming());
    }

    // Shown on the stack, the screen takes the keyboard: Enter records once the face is ready, and
    // does nothing before, as a tap.
    void enterRecordsOnceTheFaceIsReady()
    {
        ScreenFixture f;
        f.module.navigator().open(Routes::screen(Screen::Id::EKycStepThreeLiveness));
        CoveringStack stack(f.quick);
        QVERIFY(stack.load());
        QVERIFY(stack.open(livenessUrl));
        LivenessScreenState *state = f.quick.root()->findChild<LivenessScreenState *>();
        QVERIFY(state);
        QTRY_VERIFY(state->isSdkReady());
        QTest::keyClick(&f.quick.window(), Qt::Key_Return);
        QCOMPARE(f.cameras.last()->prepareCount, 0);
        state->onFaceLivenessCallback(true, QStringLiteral("VALID"), {});
        QTest::keyClick(&f.quick.window(), Qt::Key_Enter);
        QCOMPARE(f.notifier().captureButtonState(), State::Recording);
    }

    // The screen's state is its own: the engine's garbage collector leaves it alone while the screen is
    // shown, and it goes, with its camera, when the screen does.
    void theStateGoesWithItsScreen()
    {
        ScreenFixture f;
        QVERIFY(f.openLiveness());
        const QPointer<LivenessScreenState> state = f.state();
        QVERIFY(state);
        QCOMPARE(state->parent(), f.quick.root());
        f.quick.engine().collectGarbage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(state);
        QCOMPARE(f.cameras.liveCount(), 1);

        // Gone in the middle of a recording: the recording goes too, and the shared state is not left recording.
        state->onFaceLivenessCallback(true, QStringLiteral("VALID"), {});
        QVERIFY(f.quick.click(f.item(Liveness::capture)));
        QCOMPARE(f.notifier().captureButtonState(), State::Recording);
        QVERIFY(f.quick.loadQml("Item {}"));
        QVERIFY(!state);
        QCOMPARE(f.cameras.liveCount(), 0);
        QCOMPARE(f.notifier().captureButtonState(), State::NotReady);
        QCOMPARE(f.timers.activeTimers(), 0);
        // A screen opened again gets a state of its own.
        QVERIFY(f.openLiveness());
        QVERIFY(f.state());
        QCOMPARE(f.cameras.liveCount(), 1);
    }
};

QTEST_MAIN(LivenessScreensTest)
#include "tst_liveness_screens.moc"
