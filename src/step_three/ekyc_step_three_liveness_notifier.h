#pragma once

#include "foundation/change_notifier.h"

#include <QString>

namespace ekyc {

class Navigator;

// The liveness check's state shared by its screens: whether the capture control takes a press
// and the guidance in the message bubble. Shared for the whole run; each liveness screen starts it
// afresh, since what the last screen saw says nothing about the face in front of the new one.
class EKycStepThreeLivenessNotifier : public ekyc::ChangeNotifier {
    Q_OBJECT
    Q_PROPERTY(CaptureButtonState captureButtonState READ captureButtonState NOTIFY changed)
    // The guidance in the message bubble; empty shows an empty bubble.
    Q_PROPERTY(QString livenessMessage READ livenessMessage NOTIFY changed)
    // How much of the video has gone out while Processing, 0 to 100; on its own signal, as a tick
    // changes nothing else.
    Q_PROPERTY(int uploadPercent READ uploadPercent NOTIFY uploadPercentChanged)

public:
    // The values are the ones the screens and the service logs know these states by.
    enum CaptureButtonState {
        NotReady = 0,   // no valid face yet: presses do nothing
        Ready = 1,      // one valid, uncovered face fills the oval: a press records
        Recording = 2,  // the video is being recorded
        Processing = 4, // the video is being uploaded and judged
    };
    Q_ENUM(CaptureButtonState)

    struct Dependencies {
        Navigator &navigator;
    };

    explicit EKycStepThreeLivenessNotifier(Dependencies dependencies, QObject *parent = nullptr);

    CaptureButtonState captureButtonState() const { return m_captureButtonState; }
    QString livenessMessage() const { return m_livenessMessage; }
    int uploadPercent() const { return m_uploadPercent; }

    // Processing starts its upload at 0 percent.
    void setCaptureButtonState(CaptureButtonState state);
    void setUploadPercent(int percent);
    void setLivenessMessage(const QString &message);
    // Back to not ready with an empty bubble, as before any face was seen.
    void reset();

    // The instruction screen's "Bắt đầu": the liveness screen on top of it.
    Q_INVOKABLE void startLiveness();

Q_SIGNALS:
    void uploadPercentChanged();

private:
    Dependencies m_deps;
    CaptureButtonState m_captureButtonState = NotReady;
    QString m_livenessMessage;
    int m_uploadPercent = 0;
};

} // namespace ekyc
