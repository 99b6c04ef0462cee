#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <gst/gst.h>

#include <mutex>

namespace ekyc {

namespace gstreamer {

// Initialises GStreamer once per process, from whichever thread comes first.
void ensureInitialised();

// The element factories of the list that this installation lacks, in the list's order.
QStringList missingElements(const QStringList &factories);

} // namespace gstreamer

// One GStreamer pipeline built from a description, and what its bus reports, told on the thread that owns this
// object. GStreamer's bus is not served by Qt's event loop: its messages are taken where they are posted and
// handed over as queued calls. Destroying the pipeline stops it.
class Pipeline : public QObject {
    Q_OBJECT

public:
    // Throws CameraError when the description does not build (an element is missing, say).
    explicit Pipeline(const QString &description, QObject *parent = nullptr);
    ~Pipeline() override;

    GstElement *pipeline() const { return m_pipeline; }
    // An element of the description by its name; the pipeline owns it.
    GstElement *element(const char *name) const;

    // Starts playing. Throws CameraError with the bus's error when the pipeline refuses to start (a file that
    // cannot be opened, say); failures after that come as `failed`.
    void play();
    // Goes to the NULL state at once: when this returns, every streaming thread of the pipeline has ended.
    void stop();

Q_SIGNALS:
    // The first error an element reported; the pipeline does not recover.
    void failed(const QString &reason);
    void endOfStream();

private:
    static GstBusSyncReply onMessage(GstBus *bus, GstMessage *message, gpointer self);

    GstElement *m_pipeline = nullptr;
    std::mutex m_errorMutex;
    QString m_firstError; // guarded: written on a streaming thread, read by play()
};

} // namespace ekyc
