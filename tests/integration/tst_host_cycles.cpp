#include "apis/models/json_codec.h"
#include "apis/models/response/step_one_confirm_otp_response_model.h"
#include "apis/models/response/step_one_response_model.h"
#include "driver/screen_driver.h"
#include "driver/screen_names.h"
#include "ekyc/key_value_store.h"
#include "ekyc/onboarding.h"
#include "ekyc_otp/ekyc_otp_notifier.h"
#include "embedding/onboarding_access.h"
#include "shell/ekyc_module.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "support/fake_camera.h"
#include "support/recording_server.h"
#include "support/recording_shell.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtCore/private/qhooks_p.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>

#include <malloc.h>

using namespace ekyc;
#if defined(__SANITIZE_ADDRESS__)
// The sanitizers' allocator interface; GCC ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace ScreenNames;

namespace {

const QByteArray registerPath = "/user-api/lead-auth/public/api/register";
const QByteArray confirmPath = "/user-api/lead-auth/public/api/confirmOTP";

// Every QObject alive in the process, whatever made it, on any thread: Qt's own hooks see each
// one made and each one destroyed.
std::atomic<qint64> liveObjects{0};
QHooks::AddQObjectCallback earlierAdd = nullptr;
QHooks::RemoveQObjectCallback earlierRemove = nullptr;

void objectAdded(QObject *object)
{
    liveObjects.fetch_add(1, std::memory_order_relaxed);
    if (earlierAdd)
        earlierAdd(object);
}

void objectRemoved(QObject *object)
{
    liveObjects.fetch_sub(1, std::memory_order_relaxed);
    if (earlierRemove)
        earlierRemove(object);
}

qsizetype threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// Bytes the program holds on the heap. Under AddressSanitizer the allocator is its own, and freed
// blocks wait in its quarantine: only its count of live bytes says what is held.
qint64 heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    return qint64(mallinfo2().uordblks);
#endif
}

#if defined(__SANITIZE_ADDRESS__)
// The instrumented build is several times slower; its point is the reports, which fewer runs give.
constexpr int cycles = 30;
#else
constexpr int cycles = 100;
#endif
// The first runs fill the process's caches (QML types and compiled files, fonts, the network
// stack's statics); from here on, a run must leave nothing behind.
constexpr int warmUpCycles = 10;
// Qt itself keeps about 600 bytes for every engine and window made and gone in a process (measured
// with a bare QQmlEngine and ApplicationWindow); the module's own share is to be nothing. Fonts loaded
// again for every run held 2 MB each.
constexpr qint64 growthBoundBytes = 2048;
// Qt Quick's image cache keeps a texture factory (a QObject) for each picture no longer shown until
// 30 s have passed or the cache is full, so a run may find a few more of them alive than its kind did
// after the warm-up (6 more were seen, in the slower instrumented build). An object left behind by
// every run adds up past this within the 22 runs of each kind after the warm-up (plain build).
constexpr qint64 imageCacheSwing = 12;

QByteArray registerAnswer()
{
    StepOneResponseModel answer;
    answer.status = QStringLiteral("SUCCESS");
    answer.code = QStringLiteral("LEAD-01");
    answer.message = QStringLiteral("Thành công");
    answer.data.sessionToConfirmed = QStringLiteral("session-1");
    answer.data.phoneT24 = QStringLiteral("0912345678");
    return wire::encode(answer.toJson());
}

QByteArray confirmAnswer()
{
    StepOneConfirmOTPResponseModel answer;
    answer.status = QStringLiteral("SUCCESS");
    answer.message = QStringLiteral("Thành công");
    answer.data.jwt = QStringLiteral("token-1");
    return wire::encode(answer.toJson());
}

// How a run ends.
enum class Ending {
    BackedOut,        // the customer backs out of the first screen
    AtStepTwo,        // the phone is verified and step two shows when the host closes the module
    RegisterInFlight, // the host closes while the service holds the register request
    ResendInFlight,   // the host closes while the service holds the OTP's resend
};

// One run of the flow in a host: its own engine, service stand-in and platform pieces.
struct HostRun {
    explicit HostRun(Ending ending)
    {
        if (ending != Ending::RegisterInFlight && ending != Ending::BackedOut)
            server.expect("POST", registerPath, {200, registerAnswer()});
        if (ending == Ending::AtStepTwo)
            server.expect("POST", confirmPath, {200, confirmAnswer()});
        if (ending == Ending::RegisterInFlight || ending == Ending::ResendInFlight)
            server.hold("POST", registerPath);
        settings.baseUrl = server.baseUrl();
        // The capture screens are not reached: the list stays on its way, as on a slow device.
        cameras.holdListing = true;
        engine = std::make_unique<QQmlEngine>();
        onboarding = std::make_unique<EKycOnboarding>(settings, store, host,
                                                      ModuleFacilities{&cameras, &links, &applicationState});
    }

    EKycModule &module() { return OnboardingAccess::module(*onboarding); }
    QString screen() { return module().navigator().currentScreen(); }

    // The host ends the run: the module and its engine go, in either order.
    void close(bool engineFirst)
    {
        if (engineFirst)
            engine.reset();
        onboarding.reset();
        engine.reset();
    }

    RecordingServer server;
    ModuleSettings settings;
    MemoryKeyValueStore store;
    RecordingHostChannel host;
    FakeCameraService cameras;
    RecordingLinkOpener links;
    FakeApplicationState applicationState;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<EKycOnboarding> onboarding;
};

} // namespace

class HostCyclesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(qtHookData[QHooks::HookDataSize] > QHooks::RemoveQObject);
        earlierAdd = reinterpret_cast<QHooks::AddQObjectCallback>(qtHookData[QHooks::AddQObject]);
        earlierRemove = reinterpret_cast<QHooks::RemoveQObjectCallback>(qtHookData[QHooks::RemoveQObject]);
        qtHookData[QHooks::AddQObject] = reinterpret_cast<quintptr>(&objectAdded);
        qtHookData[QHooks::RemoveQObject] = reinterpret_cast<quintptr>(&objectRemoved);
    }

    void cleanupTestCase()
    {
        qtHookData[QHooks::AddQObject] = reinterpret_cast<quintptr>(earlierAdd);
        qtHookData[QHooks::RemoveQObject] = reinterpret_cast<quintptr>(earlierRemove);
    }

    // A host opens the module, the customer walks step one, the host closes it, over and over in one
    // process; some runs close while a request is on its way. Each run must take everything it made
    // with it: objects, threads, connections, the coroutines waiting for answers or for the cameras.
    void runsLeaveNothingBehind()
    {
        // Qt's image cache lets the pictures of a run go during the next ones, so the objects alive
        // after a run depend on how it ended; a run must never leave more than its kind did then.
        std::array<qint64, 4> objectsAfterWarmUp{};
        qsizetype threadsAfterWarmUp = 0;
        qint64 heapAfterWarmUp = 0;
        for (int cycle = 1; cycle <= cycles; ++cycle) {
            const auto ending = Ending(cycle % 4);
            const bool engineFirst = (cycle / 4) % 2 == 1;
            walk(ending, engineFirst);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("run %1 failed").arg(cycle)));
            // What the run's last moments handed to deleteLater().
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            qint64 &objects = objectsAfterWarmUp[std::size_t(ending)];
            if (cycle <= warmUpCycles) {
                objects = liveObjects.load();
                threadsAfterWarmUp = std::max(threadsAfterWarmUp, threadCount());
                heapAfterWarmUp = heapInUse();
                continue;
            }
            QTRY_VERIFY2(liveObjects.load() <= objects + imageCacheSwing,
                         qPrintable(QStringLiteral("run %1: %2 objects, %3 after the warm-up")
                                        .arg(cycle)
                                        .arg(liveObjects.load())
                                        .arg(objects)));
            // The network manager's thread ends a moment after the module.
            QTRY_VERIFY2(threadCount() <= threadsAfterWarmUp,
                         qPrintable(QStringLiteral("run %1: %2 threads, %3 after the warm-up")
                                        .arg(cycle)
                                        .arg(threadCount())
                                        .arg(threadsAfterWarmUp)));
        }
        const qint64 growthPerCycle = (heapInUse() - heapAfterWarmUp) / (cycles - warmUpCycles);
        qInfo("heap growth per run after the first %d: %lld bytes", warmUpCycles, growthPerCycle);
        QVERIFY2(growthPerCycle < growthBoundBytes, qPrintable(QString::number(growthPerCycle)));
    }

private:
    void walk(Ending ending, bool engineFirst)
    {
        HostRun run(ending);
        auto *window = qobject_cast<QQuickWindow *>(run.onboarding->show(*run.engine));
        QVERIFY(window);
        QCOMPARE(run.screen(), Screen::name(Screen::Id::EKycStepOne));
        // As a capture screen reached early would.
        QCoro::Task<std::optional<QList<CameraDescriptor>>> listed = run.module().cameraListing().list();

        ScreenDriver driver(*window);
        QVERIFY(typeInto(driver, StepOne::phoneNumber, QStringLiteral("0912345678")));
        QVERIFY(typeInto(driver, StepOne::idNumber, QStringLiteral("079123456789")));
        std::optional<QCoro::Task<>> resend;
        switch (ending) {
        case Ending::BackedOut: {
            QSignalSpy closed(run.onboarding.get(), &EKycOnboarding::closeRequested);
            QVERIFY(driver.click(driver.find(in(StepOne::indicator, Kit::indicatorBack))));
            QCOMPARE(closed.count(), 1);
            break;
        }
        case Ending::RegisterInFlight:
            QVERIFY(driver.click(driver.find(in(StepOne::submit, Kit::actionButton))));
            QTRY_COMPARE(run.server.heldConnections(), 1);
            break;
        case Ending::ResendInFlight:
            QVERIFY(driver.click(driver.find(in(StepOne::submit, Kit::actionButton))));
            QTRY_COMPARE(run.screen(), Screen::name(Screen::Id::EKycOtp));
            // What the screen's resend runs; kept here to see it end.
            resend = run.module().otpNotifier().resendStepOneOtp();
            QTRY_COMPARE(run.server.heldConnections(), 1);
            break;
        case Ending::AtStepTwo:
            QVERIFY(driver.click(driver.find(in(StepOne::submit, Kit::actionButton))));
            QTRY_COMPARE(run.screen(), Screen::name(Screen::Id::EKycOtp));
            QVERIFY(typeInto(driver, Otp::box(1), QStringLiteral("123456")));
            QTRY_VERIFY(run.module().otpNotifier().isOtpComplete());
            QVERIFY(driver.click(driver.find(in(Otp::confirm, Kit::actionButton))));
            QTRY_COMPARE(run.screen(), Screen::name(Screen::Id::EKycStepTwo));
            QCOMPARE(run.store.read(QStringLiteral("JWT")), QStringLiteral("token-1"));
            break;
        }

        run.close(engineFirst);
        QVERIFY(listed.isReady());
        if (resend)
            QVERIFY(resend->isReady());
        // The client gave up on the held requests when the module went.
        QTRY_COMPARE(run.server.heldConnections(), 0);
        QCOMPARE(run.server.pendingAnswers(), 0);
        // The listing the module started ends with nobody left to hear it.
        run.cameras.releaseListing();
        QCoreApplication::processEvents();
    }

    static bool typeInto(ScreenDriver &driver, const QString &path, const QString &text)
    {
        QQuickItem *input = ScreenDriver::textInputIn(driver.find(path));
        if (!input)
            return false;
        driver.focus(input);
        driver.typeText(text);
        return true;
    }
};

int main(int argc, char *argv[])
{
    EKycOnboarding::prepareApplication();
    QGuiApplication app(argc, argv);
    HostCyclesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_host_cycles.moc"
