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

    CameraScreenSession *session() { return &m_session; }
    bool isSdkReady() const { return m_isSdkReady; }
    Side side() const { return m_side; }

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
    void releaseChecks();

    const std::optional<CameraFrame> &treskCameraImage() const { return m_treskCameraImage; }

Q_SIGNALS:
    void isSdkReadyChanged();

private:
    class Callback final : public OnCardValidationCallback {
    public:
        explicit Callback(DocumentCaptureScreenState &screen) : m_screen(screen) {}
        void takePicture(const QImage &image, CardValidationClass result, bool isValid) override;

    private:
        DocumentCaptureScreenState &m_screen;
    };

    Dependencies m_dependencies;
    const Side m_side;
    Callback m_callback{*this};
    CameraScreenSession m_session;
    std::optional<CameraFrame> m_treskCameraImage;
    std::unique_ptr<CardValidation> m_cardValidation;
    QSizeF m_screenSize; // the last one initTRESKSDK was given
    bool m_isSdkReady = false;
    bool m_left = false;
};

} // namespace ekyc
