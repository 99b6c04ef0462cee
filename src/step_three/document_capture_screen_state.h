#pragma once

#include "identity_checks/ai_service/card_validation.h"
#include "identity_checks/callback/on_card_validation_callback.h"
#include "step_three/camera_screen_session.h"

#include <QObject>
#include <QSizeF>

#include <memory>
#include <optional>

namespace ekyc {

class EKycStepThreeNotifier;
class EventHelper;
class Navigator;
class ToastHelper;

// What a document capture screen holds beside its view: the camera, the latest frame and the
// screen's document check. One per shown screen, made by the screen and removed with it.
class DocumentCaptureScreenState : public QObject {
    Q_OBJECT
    Q_PROPERTY(ekyc::CameraScreenSession *session READ session CONSTANT)
    Q_PROPERTY(bool isSdkReady READ isSdkReady NOTIFY isSdkReadyChanged)

public:
    enum class Side { Front, Back };
    Q_ENUM(Side)

    struct Dependencies {
        CameraScreenSession::Dependencies camera;
        EKycStepThreeNotifier &stepThree;
        EventHelper &events;
        ToastHelper &toasts;
        Navigator &navigator;
        QString modelDirectory;
        Platform platform = buildPlatform();
    };

    DocumentCaptureScreenState(Dependencies dependencies, Side side, CameraListing &cameras, QObject *parent = nullptr);
    ~DocumentCaptureScreenState() override;

    CameraScreenSession *session() { return &_session; }
    bool isSdkReady() const { return _isSdkReady; }
    Side side() const { return _side; }

    // The screen has started: opens entry 0 (the front screen also tells the host).
    Q_INVOKABLE void start();
    // On the first drawing, once the screen has its size; builds the screen's document check.
    Q_INVOKABLE void initTRESKSDK(QSizeF screenSize);
    // The capture button: classifies the latest frame; nothing before the first frame.
    Q_INVOKABLE void takePicture();
    Q_INVOKABLE void onBackPressed();
    // The screen is being removed.
    Q_INVOKABLE void leave();
    // The flow has left step three: the document check goes, its model with it. It is made again once this
    // screen's camera opens again, when the customer comes back to it.
    void releaseCheck();

    const std::optional<CameraFrame> &treskCameraImage() const { return _treskCameraImage; }

Q_SIGNALS:
    void isSdkReadyChanged();

private:
    class Callback final : public OnCardValidationCallback {
    public:
        explicit Callback(DocumentCaptureScreenState &screen) : _screen(screen) {}
        void takePicture(const QImage &image, CardValidationClass result, bool isValid) override;

    private:
        DocumentCaptureScreenState &_screen;
    };

    Dependencies _dependencies;
    const Side _side;
    Callback _callback{*this};
    CameraScreenSession _session;
    std::optional<CameraFrame> _treskCameraImage;
    std::unique_ptr<CardValidation> _cardValidation;
    QSizeF _screenSize; // the last one initTRESKSDK was given
    bool _isSdkReady = false;
    bool _checkReleased = false;
    bool _left = false;
};

} // namespace ekyc
