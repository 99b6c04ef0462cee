#pragma once

#include "apis/models/response/capture_front_response_model.h"
#include "apis/upload_progress.h"
#include "foundation/change_notifier.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <optional>

namespace ekyc {

class ApiHelper;
class LinkOpener;
class Navigator;
class ToastHelper;

// The document step: the picture of each side while it is on its way to the service, the error
// box of each capture screen and the one busy flag of both. An accepted picture opens its review
// screen. Shared for the whole run: texts and flags stay when the customer comes back to a
// capture screen.
class EKycStepThreeNotifier : public ekyc::ChangeNotifier {
    Q_OBJECT
    // A front picture is held, during its upload.
    Q_PROPERTY(bool isCapturedFront READ isCapturedFront NOTIFY changed)
    // The front picture being uploaded; a null image when none is held.
    Q_PROPERTY(QImage capturedFrontImage READ capturedFrontImage NOTIFY changed)
    Q_PROPERTY(bool isCapturedBack READ isCapturedBack NOTIFY changed)
    Q_PROPERTY(QImage capturedBackImage READ capturedBackImage NOTIFY changed)
    // The text of the front capture screen's error box, and whether the box is shown.
    Q_PROPERTY(QString captureFrontCameraErrorMessage READ captureFrontCameraErrorMessage NOTIFY changed)
    Q_PROPERTY(bool isCaptureFrontCameraError READ isCaptureFrontCameraError NOTIFY changed)
    Q_PROPERTY(QString captureBackCameraErrorMessage READ captureBackCameraErrorMessage NOTIFY changed)
    Q_PROPERTY(bool isCaptureBackCameraError READ isCaptureBackCameraError NOTIFY changed)
    // An upload, of either side, is running.
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    // How much of the newest upload's picture has gone out, 0 to 100. On its own signal: a tick
    // must not redraw the held picture and everything else the screens read.
    Q_PROPERTY(int uploadPercent READ uploadPercent NOTIFY uploadPercentChanged)

public:
    struct Dependencies {
        ApiHelper &api;
        // Opens the review screens on top of the capture screen: all the capture screen's
        // context is used for.
        Navigator &navigator;
        ToastHelper &toasts;
        LinkOpener &links;
        // Where the pictures wait for their upload, a folder only this user can read (the
        // module's private folder). Empty when there is none; every upload then fails.
        QString privateFolder;
        QUrl generalTermsUrl;
    };

    explicit EKycStepThreeNotifier(Dependencies dependencies, QObject *parent = nullptr);

    bool isCapturedFront() const { return m_front.isCaptured; }
    QImage capturedFrontImage() const { return m_front.image; }
    bool isCapturedBack() const { return m_back.isCaptured; }
    QImage capturedBackImage() const { return m_back.image; }
    QString captureFrontCameraErrorMessage() const { return m_front.errorMessage; }
    bool isCaptureFrontCameraError() const { return m_front.isError; }
    QString captureBackCameraErrorMessage() const { return m_back.errorMessage; }
    bool isCaptureBackCameraError() const { return m_back.isError; }
    bool isLoading() const { return m_isLoading; }
    int uploadPercent() const { return m_uploadPercent; }
    // The answer to the last front upload that had the last word; its date of expiry goes to
    // the back review. Unset until one came.
    const std::optional<CaptureFrontResponseModel> &captureFrontResponseModel() const
    {
        return m_captureFrontResponseModel;
    }

    void setCaptureFrontCameraErrorMessage(const QString &message);
    void setIsCaptureFrontCameraError(bool isError);
    void setCaptureBackCameraErrorMessage(const QString &message);
    void setIsCaptureBackCameraError(bool isError);
    void setIsLoading(bool isLoading);
    void setCapturedFrontImage(const QImage &image);
    Q_INVOKABLE void clearCapturedFrontImage();
    void setCapturedBackImage(const QImage &image);
    Q_INVOKABLE void clearCapturedBackImage();
    // A capture screen took a frame to classify: the screens redraw. The frame stays with the screen.
    void notifyFrameTaken();

    // Sends an accepted picture of the document's side; the service's answer opens the review
    // screen or fills the error box. A press while an upload of the same side runs starts
    // another one, and only the newest has the last word: the older one's answer is dropped.
    QCoro::Task<> uploadImageFront(QImage image);
    QCoro::Task<> uploadImageBack(QImage image);

    // The hub's controls.
    Q_INVOKABLE void startCapture();
    // The general terms document in the system's browser, or a toast when the system has
    // nothing to open it with.
    Q_INVOKABLE void openGeneralTerms();

Q_SIGNALS:
    void uploadPercentChanged();

private:
    // What one capture screen draws from.
    struct Side {
        bool isCaptured = false;
        QImage image;
        QString errorMessage;
        bool isError = false;
        // Counts the side's uploads; the one whose number is still the count is the newest.
        quint64 uploads = 0;
    };

    void hold(Side &side, const QImage &image);
    void release(Side &side);
    void setErrorMessage(Side &side, const QString &message);
    void setIsError(Side &side, bool isError);
    // Marks the start of an upload and holds its picture; returns the upload's number.
    quint64 beginUpload(Side &side, const QImage &image);
    // What the newest upload of a side says: a refusal or a failure fills the error box with
    // `message`, an acceptance empties it; either way the picture is let go.
    void showOutcome(Side &side, bool isRefused, const QString &message);
    void endUpload();
    // Hears how far the upload numbered `upload` of `side` has come, while it is the side's newest.
    UploadProgress progressOf(const Side &side, quint64 upload);

    Dependencies m_deps;
    Side m_front;
    Side m_back;
    bool m_isLoading = false;
    int m_runningUploads = 0;
    int m_uploadPercent = 0;
    std::optional<CaptureFrontResponseModel> m_captureFrontResponseModel;
};

} // namespace ekyc
