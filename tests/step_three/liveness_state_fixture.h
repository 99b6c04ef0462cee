#pragma once

#include "identity_checks/ai_service/models/model_assets.h"
#include "step_three/ekyc_step_three_liveness_notifier.h"
#include "step_three/liveness_screen_state.h"
#include "support/api_test_support.h"
#include "support/fake_camera.h"
#include "support/manual_timer_source.h"
#include "support/recording_shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>

namespace ekyc {

namespace liveness_test {

using namespace std::chrono_literals;
using State = EKycStepThreeLivenessNotifier::CaptureButtonState;

inline const QByteArray livenessPath = "/user-api/lead-auth/private/api/pid/liveness";
// The screen the checks' oval is laid out in, in points.
inline const QSizeF phoneScreen(390, 844);

inline QByteArray answer(const QString &status, const QString &message = QStringLiteral("Khuôn mặt không khớp"))
{
    return QJsonDocument(QJsonObject{{QStringLiteral("status"), status},
                                     {QStringLiteral("code"), QStringLiteral("LIVENESS-01")},
                                     {QStringLiteral("message"), message},
                                     {QStringLiteral("path"), QStringLiteral("/pid/liveness")},
                                     {QStringLiteral("requestId"), QStringLiteral("r-1")},
                                     {QStringLiteral("data"), QJsonObject{}}})
        .toJson(QJsonDocument::Compact);
}

// One liveness screen's state on the fake camera, the manual clock and the real transport to a
// scripted loopback service, with the shared holder it reports to.
struct StateFixture : ApiFixture {
    StateFixture()
    {
        if (!videoFolder.isValid())
            QTest::qFail("no folder for the recordings", __FILE__, __LINE__);
    }

    void enter(const QString &modelDirectory = model_assets::standInModelDirectory())
    {
        listing.provide(cameras.cameras);
        state = std::make_unique<LivenessScreenState>(
            LivenessScreenState::Dependencies{cameras, applicationState, permission, notifier, timers, api, navigator,
                                              dialogs, toasts},
            listing, LivenessScreenState::Settings{modelDirectory, videoFolder.path(), Platform::Ios});
        state->start();
        state->initTRESKSDK(phoneScreen);
    }

    FakeCameraHandle *camera() const { return cameras.last(); }

    // Ends the held preparation of `handle`; its waiter resumes through the event queue, delivered here.
    static void releasePrepare(FakeCameraHandle &handle)
    {
        handle.releasePrepare();
        QCoreApplication::sendPostedEvents();
    }

    // A valid face, once the throttles of earlier verdicts have run out.
    void faceBecomesReady()
    {
        timers.advance(1000ms);
        state->onFaceLivenessCallback(true, QStringLiteral("VALID"), QStringLiteral("Khuôn mặt hợp lệ"));
    }

    void startRecording()
    {
        faceBecomesReady();
        state->startVideoRecording();
    }

    void tick(int seconds = 1)
    {
        for (int i = 0; i < seconds; ++i)
            timers.advance(1000ms);
    }

    // Records the whole video and waits for the service's `reply` to be judged.
    void recordAndUpload(ScriptedAnswer reply)
    {
        server.expect("POST", livenessPath, std::move(reply));
        startRecording();
        QCOMPARE(notifier.captureButtonState(), State::Recording);
        tick(LivenessScreenState::recordingSeconds + 1);
        QCOMPARE(notifier.captureButtonState(), State::Processing);
        QTRY_VERIFY(notifier.captureButtonState() != State::Processing);
    }

    QStringList filesInVideoFolder() const { return QDir(videoFolder.path()).entryList(QDir::Files); }

    FakeCameraService cameras;
    CameraListing listing{cameras};
    FakeApplicationState applicationState;
    FakeCameraPermission permission;
    ManualTimerSource timers;
    RecordingNavigator navigator;
    RecordingDialogs dialogs;
    EKycStepThreeLivenessNotifier notifier{{navigator}};
    QTemporaryDir videoFolder;
    std::unique_ptr<LivenessScreenState> state;
};

} // namespace liveness_test

} // namespace ekyc
