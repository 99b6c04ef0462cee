#pragma once

#include "camera/camera_service.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace ekyc {

// Shows the latest frame of an open camera, centred and scaled to cover the item (the parts that
// stick out are cut off). Qt's VideoOutput draws nothing under the software renderer, which the
// screenshots and the offscreen walk use; this item draws under every renderer. The picture is the
// one the checks read: the frame turned upright by the camera's sensor orientation; a front
// camera's is then mirrored, as a phone's camera shows a selfie, so that the customer moves the
// way the picture does.
class CameraPreview : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(EKycCameraPreview)
    Q_PROPERTY(ekyc::CameraHandle *camera READ camera WRITE setCamera NOTIFY cameraChanged)
    // Frames shown so far; lets tests and the walk wait for a picture.
    Q_PROPERTY(int framesShown READ framesShown NOTIFY framesShownChanged)

public:
    explicit CameraPreview(QQuickItem *parent = nullptr);

    CameraHandle *camera() const { return m_camera; }
    void setCamera(CameraHandle *camera);
    int framesShown() const { return m_framesShown; }

    // The part of a frame of `frame` size that covers an item of `item` size, centred.
    static QRectF coverSource(QSizeF frame, QSizeF item);
    // Converts a frame into picture (ARGB32 premultiplied, opaque), reusing its pixels when it has
    // the frame's size and is not shared. False when the frame has no picture this item can draw.
    static bool convert(const CameraFrame &frame, QImage &picture);
    // The frame as the customer sees it: converted, turned clockwise by `camera`'s sensor orientation
    // and, for a front camera, mirrored left to right. `readout` holds the frame as the sensor
    // gave it on the way; both images are reused like convert's. False as for convert.
    static bool present(const CameraFrame &frame, const CameraDescriptor &camera, QImage &picture, QImage &readout);

Q_SIGNALS:
    void cameraChanged();
    void framesShownChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;

private:
    QPointer<CameraHandle> m_camera;
    QMetaObject::Connection m_frameConnection;
    bool m_frameWaiting = false;
    QImage m_pictures[2]; // ARGB32 premultiplied: the scene graph's own texture format
    QImage m_readout;     // the frame before it is turned and mirrored
    int m_shown = 0;
    int m_framesShown = 0;
};

} // namespace ekyc
