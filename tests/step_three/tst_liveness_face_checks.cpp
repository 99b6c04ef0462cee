// The liveness screen's state on the real face checks with the stand-in models: what the customer is
// told about the faces the camera shows, that frames never pile up behind a busy detector, and that a
// screen entered and left many times leaves no thread or camera behind.

#include "liveness_state_fixture.h"
#include "support/face_check_workers.h"
#include "support/fixtures.h"
#include "support/frames.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QDir>
#include <QLoggingCategory>
#include <QPointer>
#include <QTest>

#include <functional>

using namespace ekyc;

using namespace liveness_test;

namespace {

// Upright frames of the size the stand-in faces are drawn for; on the liveness screen of `phoneScreen` the oval
// cuts (9, 98, 222, 283) out of them.
const QSize frameSize(240, 480);
const QRect centredFace(88, 220, 64, 120);
const QRect faceAboveTheOval(88, 0, 64, 64);
const QRect smallCentredFace(104, 220, 32, 40);

CameraFrame frameWith(const QList<QRect> &faces, int ground = 0)
{
    return test_frames::yuv420FromImage(
        fixtures::blobs(frameSize, faces, fixtures::Marker{ground, QRect(9, 98, 222, 283)}));
}

// Keeps delivering `frame`, as a camera does, until `done`; the checks drop frames while they are busy.
bool deliverUntil(FakeCameraHandle &camera, const CameraFrame &frame, const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(20000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        camera.deliver(frame);
        QTest::qWait(5);
    }
    return true;
}

// The checks write a few lines for every frame; none of them is looked at here but the ones counted below.
const QString quietChecks = QStringLiteral("ekyc.identity_checks.debug=false");

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Counts the detection worker's line for each frame it could not read, from whichever thread writes it.
class DetectionFailures {
public:
    DetectionFailures()
    {
        s_count = 0;
        QLoggingCategory::setFilterRules(QStringLiteral("ekyc.identity_checks.debug=true"));
        m_previous = qInstallMessageHandler(count);
    }
    ~DetectionFailures()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(quietChecks);
    }

    int count() const { return s_count.loadAcquire(); }

private:
    static void count(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (QLatin1String(context.category) == QLatin1String("ekyc.identity_checks") &&
            message.startsWith(QLatin1String("Face detection failed: ")))
            s_count.fetchAndAddOrdered(1);
    }

    static inline QAtomicInt s_count;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

class LivenessFaceChecksTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLoggingCategory::setFilterRules(quietChecks); }

    void whatTheCustomerIsTold_data()
    {
        QTest::addColumn<QList<QRect>>("faces");
        QTest::addColumn<int>("ground");
        QTest::addColumn<QString>("message");
        QTest::addColumn<State>("state");
        QTest::newRow("one face filling the oval")
            << QList<QRect>{centredFace} << 0 << "Vui lòng ấn nút quay" << State::Ready;
        QTest::newRow("a hand over it") << QList<QRect>{centredFace} << 1 << "Khuôn mặt đang bị che" << State::NotReady;
        QTest::newRow("too far away") << QList<QRect>{smallCentredFace} << 0 << "Vui lòng tiến sát mặt vào khung hình"
                                      << State::NotReady;
        QTest::newRow("nobody in the oval")
            << QList<QRect>{faceAboveTheOval} << 0 << "Vui lòng đưa khuôn mặt vào khung hình" << State::NotReady;
    }

    void whatTheCustomerIsTold()
    {
        QFETCH(QList<QRect>, faces);
        QFETCH(int, ground);
        QFETCH(QString, message);
        QFETCH(State, state);
        StateFixture f;
        f.enter();
        QVERIFY(deliverUntil(*f.camera(), frameWith(faces, ground),
                             [&] { return !f.notifier.livenessMessage().isEmpty(); }));
        QCOMPARE(f.notifier.livenessMessage(), message);
        QCOMPARE(f.notifier.captureButtonState(), state);
    }

    // While recording, the detector's verdicts drive the head-turn prompts; the stand-in faces look ahead.
    void detectionsPromptTheHeadTurnsWhileRecording()
    {
        StateFixture f;
        f.enter();
        const CameraFrame face = frameWith({centredFace});
        QVERIFY(deliverUntil(*f.camera(), face, [&] { return f.notifier.captureButtonState() == State::Ready; }));
        f.state->startVideoRecording();
        QCOMPARE(f.state->poseStep(), LivenessScreenState::PoseStep::Centre);
        QVERIFY(deliverUntil(*f.camera(), face,
                             [&] { return f.state->poseStep() == LivenessScreenState::PoseStep::TurnLeft; }));
        QCOMPARE(f.notifier.livenessMessage(), QStringLiteral("Vui lòng để chính giữa khuôn mặt"));
        f.timers.advance(1000ms);
        QVERIFY(deliverUntil(*f.camera(), face, [&] {
            return f.notifier.livenessMessage() == QStringLiteral("Vui lòng quay mặt sang trái");
        }));
        QCOMPARE(f.notifier.captureButtonState(), State::Recording);
    }

    // The camera delivers faster than the detector runs: every frame that comes while one is being detected
    // is dropped. Frames the worker cannot read each leave one line, so the lines count the frames it took.
    void framesWhileTheDetectorIsBusyAreDropped()
    {
        StateFixture f;
        f.enter();
        QTRY_VERIFY(f.state->faceValidation()->isReady());
        CameraFrame unreadable = frameWith({centredFace});
        unreadable.planes[0].bytes.chop(1);
        DetectionFailures failures;
        FakeCameraHandle &camera = *f.camera();
        for (int i = 0; i < 100; ++i)
            camera.deliver(unreadable);
        QVERIFY(f.state->faceValidation()->isDetecting());
        QTRY_VERIFY(!f.state->faceValidation()->isDetecting());
        // One more, behind anything the worker might still have had queued: it replies after all of it.
        camera.deliver(unreadable);
        QVERIFY(f.state->faceValidation()->isDetecting());
        QTRY_VERIFY(!f.state->faceValidation()->isDetecting());
        QCOMPARE(failures.count(), 2);
    }

    // The flow left step three with a detection in flight: the checks go, their workers end and what they were
    // working on is never told. With the screen's camera back (the customer came back to it), the checks are
    // made again and guide the customer as before.
    void releasedChecksDropTheVerdictInFlightAndComeBackWithTheCamera()
    {
        StateFixture f;
        f.enter();
        const CameraFrame face = frameWith({centredFace});
        QVERIFY(deliverUntil(*f.camera(), face, [&] { return f.state->faceValidation()->isDetecting(); }));
        QTRY_COMPARE(faceCheckWorkers(), 2);
        f.state->camera()->setCovered(true);
        f.state->releaseChecks();
        QVERIFY(!f.state->isSdkReady());
        // The workers are joined, so their replies are queued by now: delivered, they must go nowhere.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(f.notifier.livenessMessage(), QString());
        QTRY_COMPARE(faceCheckWorkers(), 0);
        // Laid out again while released (the window turned, say): nothing is built before the screen shows.
        f.state->initTRESKSDK(phoneScreen);
        QVERIFY(!f.state->isSdkReady());

        f.state->camera()->setCovered(false);
        QTRY_VERIFY(f.state->isSdkReady());
        QTRY_COMPARE(faceCheckWorkers(), 2);
        QVERIFY(deliverUntil(*f.camera(), face, [&] { return !f.notifier.livenessMessage().isEmpty(); }));
        QCOMPARE(f.notifier.livenessMessage(), QStringLiteral("Vui lòng ấn nút quay"));
    }

    // Each visit builds the checks with their two worker threads and opens a camera; leaving, here with a
    // detection in flight, must take all of it down again.
    void enteringAndLeavingAHundredTimesLeavesNothingBehind()
    {
        StateFixture f;
        const CameraFrame face = frameWith({centredFace});
        const auto visit = [&] {
            f.enter();
            QVERIFY(deliverUntil(*f.camera(), face, [&] { return f.state->faceValidation()->isDetecting(); }));
            f.state.reset();
        };
        visit(); // lets whatever Qt starts once for good start
        QTRY_COMPARE(f.cameras.liveCount(), 0);
        const int threadsBefore = threadCount();
        for (int i = 0; i < 100; ++i) {
            visit();
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(f.cameras.opened.size(), 101);
        QCOMPARE(f.cameras.liveCount(), 0);
        // The handles themselves go once the event loop has had them.
        QTRY_VERIFY(std::all_of(f.cameras.opened.begin(), f.cameras.opened.end(),
                                [](const QPointer<FakeCameraHandle> &handle) { return handle.isNull(); }));
        // A joined thread leaves the task list a moment after the join returns, so the count taken after the
        // first visit may still hold one of its threads; a thread left behind by each visit would add a hundred.
        QTRY_VERIFY2(threadCount() <= threadsBefore, qPrintable(QString::number(threadCount())));
        QCOMPARE(f.timers.activeTimers(), 0);
    }
};

QTEST_GUILESS_MAIN(LivenessFaceChecksTest)
#include "tst_liveness_face_checks.moc"
