#pragma once

#include "ekyc/camera_types.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQuickItem;
class QQuickWindow;

namespace ekyc {

class EKycModule;

// What the flow's item asks of the run that shows it: to start once the item is made, to list the
// cameras once its first frame is on screen, and to hear when the customer left. One flow per run:
// a second item made in the same engine shows nothing new.
class FlowRun : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(EKycFlowRun)
    QML_SINGLETON
    QML_UNCREATABLE("the run that shows the flow makes it")

public:
    explicit FlowRun(EKycModule &module, QObject *parent = nullptr);

    // Cameras the host listed itself: the camera service is then never asked.
    void useCameras(const QList<CameraDescriptor> &cameras) { m_cameras = cameras; }
    // Makes this the run that `engine`'s flow items show, with `module`'s state holders.
    void install(QQmlEngine &engine);

    // The flow's item is made: opens its first screen.
    Q_INVOKABLE void flowCompleted(QQuickItem *flow);

    static FlowRun *create(QQmlEngine *engine, QJSEngine *);

Q_SIGNALS:
    void closeRequested();

private:
    void listCamerasAfterFirstFrame(QQuickWindow *window);

    EKycModule &m_module;
    std::optional<QList<CameraDescriptor>> m_cameras;
    bool m_started = false;
    QMetaObject::Connection m_waitForWindow;
};

} // namespace ekyc
