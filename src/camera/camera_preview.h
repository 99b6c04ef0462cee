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
// way the picture does. Under a renderer on a graphics API (OpenGL, Metal, Vulkan) a YUV frame's
// planes go to the graphics processor as they are, and a shader converts, turns and mirrors them;
// the software renderer, and frames the shader does not read, take a picture converted here.
class CameraPreview : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(EKycCameraPreview)
    Q_PROPERTY(ekyc::CameraHandle *camera READ camera WRITE setCamera NOTIFY cameraChanged)
    // Frames shown so far; lets tests and the walk wait for a picture.
    Q_PROPERTY(int framesShown READ framesShown NOTIFY framesShownChanged)
    // Whether the frame shown was converted by the shader, from its planes, rather than into a picture here.
    Q_PROPERTY(bool convertsOnGpu READ convertsOnGpu NOTIFY convertsOnGpuChanged)

public:
    explicit CameraPreview(QQuickItem *parent = nullptr);

    CameraHandle *camera() const { return m_camera; }
    void setCamera(CameraHandle *camera);
    int framesShown() const { return m_framesShown; }
    bool convertsOnGpu() const { return m_convertsOnGpu; }

    // The part of a frame of `frame` size that covers an item of `item` size, centred.
    static QRectF coverSource(QSizeF frame, QSizeF item);
    // Converts a frame into picture (ARGB32 premultiplied, opaque), reusing its pixels when it has
    // the frame's size and is not shared. A YUV frame goes through the identity checks' own
    // conversion. False when the frame has no picture this item can draw.
    static bool convert(const CameraFrame &frame, QImage &picture);
    // The frame as the customer sees it: converted, turned clockwise by `camera`'s sensor orientation
    // and, for a front camera, mirrored left to right. `readout` holds the frame as the sensor
    // gave it on the way; both images are reused like convert's. False as for convert.
    static bool present(const CameraFrame &frame, const CameraDescriptor &camera, QImage &picture, QImage &readout);

Q_SIGNALS:
    void cameraChanged();
    void framesShownChanged();
    void convertsOnGpuChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;

private:
    // The node that shows `frame`, reusing oldNode when it draws the same way; oldNode itself (still showing the
    // last frame) when the frame has no picture.
    QSGNode *frameNode(QSGNode *oldNode, const CameraFrame &frame);
    void countShown();

    QPointer<CameraHandle> m_camera;
    QMetaObject::Connection m_frameConnection;
    bool m_frameWaiting = false;
    QImage m_pictures[2]; // ARGB32 premultiplied: the scene graph's own texture format
    QImage m_readout;     // the frame before it is turned and mirrored
    int m_shown = 0;
    QSize m_upright; // of the frame shown
    int m_framesShown = 0;
    bool m_convertsOnGpu = false;
};

} // namespace ekyc
