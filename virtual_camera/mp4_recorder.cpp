#include "virtual_camera/mp4_recorder.h"

#include "foundation/logging.h"
#include "virtual_camera/frame_layout.h"

#include <QFile>

namespace ekyc {

namespace {

const QStringList recordingElements{QStringLiteral("appsrc"), QStringLiteral("openh264enc"),
                                    QStringLiteral("h264parse"), QStringLiteral("mp4mux"), QStringLiteral("filesink")};

// Frames that may wait for the encoder: a few frame intervals of slack for a busy moment, no more.
constexpr int backlogFrames = 4;

} // namespace

void Mp4Recorder::checkElements()
{
    const QStringList missing = gstreamer::missingElements(recordingElements);
    if (!missing.isEmpty())
        throw CameraError(QStringLiteral("cannot record video: the GStreamer element %1 is missing")
                              .arg(missing.join(QStringLiteral(", ")))
                              .toStdString());
}

Mp4Recorder::Mp4Recorder(QString file, QSize frameSize, Backlog backlog, QObject *parent)
    : QObject(parent), m_file(std::move(file)), m_size(frameSize), m_backlog(backlog)
{
    checkElements();
    // The frame rate in the caps is what the encoder's rate control plans for; the timestamps carry the real
    // times. A key frame every second keeps the recording seekable and its loop short.
    const QString description =
        QStringLiteral("appsrc name=frames format=time is-live=true max-buffers=%1 block=%2 "
                       "caps=video/x-raw,format=I420,width=%3,height=%4,framerate=30/1,pixel-aspect-ratio=1/1 ! "
                       "openh264enc bitrate=4000000 gop-size=30 ! h264parse ! mp4mux ! filesink name=file")
            .arg(backlogFrames)
            .arg(backlog == Backlog::Wait ? QLatin1String("true") : QLatin1String("false"))
            .arg(frameSize.width())
            .arg(frameSize.height());
    m_pipeline = std::make_unique<Pipeline>(description);
    m_source = GST_APP_SRC(m_pipeline->element("frames"));
    g_object_set(m_pipeline->element("file"), "location", m_file.toUtf8().constData(), nullptr);
    connect(m_pipeline.get(), &Pipeline::failed, this, &Mp4Recorder::fail);
    connect(m_pipeline.get(), &Pipeline::endOfStream, this, [this] {
        m_pipeline->stop(); // closes the file
        m_end.succeed();
    });
    try {
        m_pipeline->play();
    } catch (const CameraError &error) {
        QFile::remove(m_file);
        throw CameraError(
            QStringLiteral("cannot record to \"%1\": %2").arg(m_file, QString::fromUtf8(error.what())).toStdString());
    }
}

Mp4Recorder::~Mp4Recorder()
{
    abort();
}

void Mp4Recorder::push(const CameraFrame &frame, std::chrono::nanoseconds timestamp)
{
    if (m_ending || m_end.isSettled())
        return;
    if (m_backlog == Backlog::DropFrame && gst_app_src_get_current_level_buffers(m_source) >= backlogFrames) {
        ++m_dropped;
        return;
    }
    if (QSize(frame.width, frame.height) != m_size)
        throw CameraError("a frame of another size than the recording's");
    GstBuffer *buffer = gst_buffer_new_allocate(nullptr, gsize(i420Size(m_size)), nullptr);
    GstMapInfo map;
    gst_buffer_map(buffer, &map, GST_MAP_WRITE);
    try {
        packI420(frame, map.data);
    } catch (...) {
        gst_buffer_unmap(buffer, &map);
        gst_buffer_unref(buffer);
        throw;
    }
    gst_buffer_unmap(buffer, &map);
    GST_BUFFER_PTS(buffer) = GstClockTime(timestamp.count());
    gst_app_src_push_buffer(m_source, buffer); // takes the buffer
}

QCoro::Task<QString> Mp4Recorder::finish()
{
    if (!m_ending && !m_end.isSettled()) {
        m_ending = true;
        gst_app_src_end_of_stream(m_source);
    }
    co_await m_end;
    if (m_dropped.load() > 0)
        qCDebug(lcCamera).noquote() << QStringLiteral(
                                           "The recording \"%1\" left out %2 frames the encoder was behind on")
                                           .arg(m_file)
                                           .arg(m_dropped.load());
    co_return m_file;
}

void Mp4Recorder::abort()
{
    if (m_end.isSettled())
        return;
    fail(QStringLiteral("the recording was stopped before its end"));
}

void Mp4Recorder::fail(const QString &reason)
{
    if (m_end.isSettled())
        return;
    m_pipeline->stop();
    QFile::remove(m_file);
    m_end.fail(QStringLiteral("the recording to \"%1\" failed: %2").arg(m_file, reason));
}

} // namespace ekyc
