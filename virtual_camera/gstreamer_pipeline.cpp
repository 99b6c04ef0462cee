#include "virtual_camera/gstreamer_pipeline.h"

#include "camera/camera_types.h"

#include <memory>

namespace gstreamer {

void ensureInitialised()
{
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

QStringList missingElements(const QStringList &factories)
{
    ensureInitialised();
    QStringList missing;
    for (const QString &name : factories) {
        GstElementFactory *factory = gst_element_factory_find(name.toUtf8().constData());
        if (!factory)
            missing << name;
        else
            gst_object_unref(factory);
    }
    return missing;
}

} // namespace gstreamer

namespace {

struct ErrorFree {
    void operator()(GError *error) const { g_error_free(error); }
};

QString errorText(GstMessage *message)
{
    GError *raw = nullptr;
    gchar *debug = nullptr;
    gst_message_parse_error(message, &raw, &debug);
    const std::unique_ptr<GError, ErrorFree> error(raw);
    g_free(debug);
    return QStringLiteral("%1: %2").arg(QString::fromUtf8(GST_OBJECT_NAME(message->src)),
                                        QString::fromUtf8(error ? error->message : "unknown error"));
}

} // namespace

Pipeline::Pipeline(const QString &description, QObject *parent) : QObject(parent)
{
    gstreamer::ensureInitialised();
    GError *raw = nullptr;
    // Strict: an element or link that cannot be made fails here, not later on the first frame.
    GstElement *built =
        gst_parse_launch_full(description.toUtf8().constData(), nullptr, GST_PARSE_FLAG_FATAL_ERRORS, &raw);
    const std::unique_ptr<GError, ErrorFree> error(raw);
    if (!built || error) {
        if (built)
            gst_object_unref(gst_object_ref_sink(built));
        throw CameraError(QStringLiteral("cannot build the pipeline \"%1\": %2")
                              .arg(description, QString::fromUtf8(error ? error->message : "unknown error"))
                              .toStdString());
    }
    m_pipeline = GST_ELEMENT(gst_object_ref_sink(built));
    GstBus *bus = gst_element_get_bus(m_pipeline);
    gst_bus_set_sync_handler(bus, &Pipeline::onMessage, this, nullptr);
    gst_object_unref(bus);
}

Pipeline::~Pipeline()
{
    stop();
    // No thread posts any more, so the handler can go without a race.
    GstBus *bus = gst_element_get_bus(m_pipeline);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(m_pipeline);
}

GstElement *Pipeline::element(const char *name) const
{
    GstElement *found = gst_bin_get_by_name(GST_BIN(m_pipeline), name);
    if (found)
        gst_object_unref(found); // the pipeline keeps its own reference
    return found;
}

void Pipeline::play()
{
    if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE)
        return;
    QString reason;
    {
        const std::lock_guard lock(m_errorMutex);
        reason = m_firstError;
    }
    stop();
    throw CameraError(reason.isEmpty() ? "the pipeline would not start" : reason.toStdString());
}

void Pipeline::stop()
{
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
}

GstBusSyncReply Pipeline::onMessage(GstBus *, GstMessage *message, gpointer self)
{
    auto *pipeline = static_cast<Pipeline *>(self);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR: {
        const QString text = errorText(message);
        {
            const std::lock_guard lock(pipeline->m_errorMutex);
            if (pipeline->m_firstError.isEmpty())
                pipeline->m_firstError = text;
        }
        QMetaObject::invokeMethod(
            pipeline, [pipeline, text] { Q_EMIT pipeline->failed(text); }, Qt::QueuedConnection);
        break;
    }
    case GST_MESSAGE_EOS:
        QMetaObject::invokeMethod(
            pipeline, [pipeline] { Q_EMIT pipeline->endOfStream(); }, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    // Nothing pops this bus, so every message is dropped here rather than kept.
    return GST_BUS_DROP;
}
