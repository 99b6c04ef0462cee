#include "virtual_camera/gstreamer_pipeline.h"

#include "ekyc/camera_types.h"

#include <memory>

namespace ekyc {

namespace gstreamer {

void ensureInitialised()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gst_init(nullptr, nullptr);
        // Bins change state asynchronously on GLib's shared thread pool, whose idle threads GLib keeps for fifteen
        // seconds; a second is plenty for the next camera to reuse one, and a closed camera soon leaves none.
        g_thread_pool_set_max_idle_time(1000);
    });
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

// A task pool whose every task runs on a thread of its own, joined when GStreamer joins the task. GStreamer's
// default pool hands its threads back to GLib's shared pool when a pipeline stops, and GLib keeps idle ones for
// fifteen seconds; with this one a stopped pipeline has no thread left.
namespace {

struct Job {
    GstTaskPoolFunction run;
    gpointer data;
};

gpointer runJob(gpointer job)
{
    const std::unique_ptr<Job> owned(static_cast<Job *>(job));
    owned->run(owned->data);
    return nullptr;
}

void prepareNothing(GstTaskPool *, GError **) {}

void cleanupNothing(GstTaskPool *) {}

gpointer startThread(GstTaskPool *, GstTaskPoolFunction run, gpointer data, GError **error)
{
    auto job = std::make_unique<Job>(Job{run, data});
    GThread *thread = g_thread_try_new("gst-task", &runJob, job.get(), error);
    if (thread)
        job.release(); // the thread owns it now
    return thread;
}

void joinThread(GstTaskPool *, gpointer thread)
{
    if (thread)
        g_thread_join(static_cast<GThread *>(thread));
}

void letThreadGo(GstTaskPool *, gpointer thread)
{
    if (thread)
        g_thread_unref(static_cast<GThread *>(thread));
}

void initOwnThreadsPool(gpointer type, gpointer)
{
    auto *pool = static_cast<GstTaskPoolClass *>(type);
    pool->prepare = &prepareNothing;
    pool->cleanup = &cleanupNothing;
    pool->push = &startThread;
    pool->join = &joinThread;
    pool->dispose_handle = &letThreadGo;
}

GstTaskPool *ownThreadsPool()
{
    static GstTaskPool *const pool = [] {
        const GType type =
            g_type_register_static_simple(GST_TYPE_TASK_POOL, "EkycOwnThreadsPool", sizeof(GstTaskPoolClass),
                                          &initOwnThreadsPool, sizeof(GstTaskPool), nullptr, GTypeFlags(0));
        auto *made = static_cast<GstTaskPool *>(g_object_new(type, nullptr));
        gst_object_ref_sink(made);
        gst_task_pool_prepare(made, nullptr);
        return made;
    }();
    return pool;
}

} // namespace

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
        // Elements downstream of a failure report their own errors of it after; the first one says why.
        const QString text = errorText(message);
        {
            const std::lock_guard lock(pipeline->m_errorMutex);
            if (!pipeline->m_firstError.isEmpty())
                break;
            pipeline->m_firstError = text;
        }
        QMetaObject::invokeMethod(
            pipeline, [pipeline, text] { Q_EMIT pipeline->failed(text); }, Qt::QueuedConnection);
        break;
    }
    case GST_MESSAGE_STREAM_STATUS: {
        // Posted from the thread that makes a streaming task, before the task starts: the moment to give it a pool.
        GstStreamStatusType type;
        GstElement *owner = nullptr;
        gst_message_parse_stream_status(message, &type, &owner);
        const GValue *task = gst_message_get_stream_status_object(message);
        if (type == GST_STREAM_STATUS_TYPE_CREATE && task && G_VALUE_HOLDS(task, GST_TYPE_TASK))
            gst_task_set_pool(static_cast<GstTask *>(g_value_get_object(task)), ownThreadsPool());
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

} // namespace ekyc
