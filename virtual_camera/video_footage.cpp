#include "virtual_camera/video_footage.h"

#include <gst/video/video.h>
#include <libyuv/planar_functions.h>
#include <libyuv/rotate.h>

#include <cstring>
#include <numeric>

namespace ekyc {

namespace {

bool isLibav(GstElementFactory *factory)
{
    const gchar *plugin = gst_plugin_feature_get_plugin_name(GST_PLUGIN_FEATURE(factory));
    return plugin && std::strcmp(plugin, "libav") == 0;
}

// decodebin's "autoplug-factories": the elements that take these caps, best first, as decodebin's own default
// finds them, less FFmpeg's (the libav plugin), which are GPL-licensed as Debian builds them. It is not enough to
// refuse them when decodebin selects one: it fixes a parser's output to the formats of every candidate first, and
// takes openh264dec's byte-stream for H.264 only when no libav decoder is among them.
GValueArray *decodersWithoutLibav(GstElement *, GstPad *, GstCaps *caps, gpointer)
{
    GList *all = gst_element_factory_list_get_elements(GST_ELEMENT_FACTORY_TYPE_DECODABLE, GST_RANK_MARGINAL);
    all = g_list_sort(all, gst_plugin_feature_rank_compare_func);
    GList *fitting = gst_element_factory_list_filter(all, caps, GST_PAD_SINK, gst_caps_is_fixed(caps));
    // The signal's type is GLib's deprecated value array; there is no other way to answer it.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GValueArray *chosen = g_value_array_new(0);
    for (GList *item = fitting; item; item = item->next) {
        auto *factory = static_cast<GstElementFactory *>(item->data);
        if (isLibav(factory))
            continue;
        GValue value = G_VALUE_INIT;
        g_value_init(&value, G_TYPE_OBJECT);
        g_value_set_object(&value, factory);
        g_value_array_append(chosen, &value);
        g_value_unset(&value);
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
    gst_plugin_feature_list_free(fitting);
    gst_plugin_feature_list_free(all);
    return chosen;
}

void zeroPadding(std::uint8_t *rows, int stride, int rowBytes, int count)
{
    if (stride > rowBytes) {
        for (int row = 0; row < count; ++row)
            std::memset(rows + qsizetype(row) * stride + rowBytes, 0, std::size_t(stride - rowBytes));
    }
}

// Rows of a GStreamer plane into rows of the layout, the padding after each row zeroed.
void copyRows(const guint8 *from, int fromStride, std::uint8_t *to, int toStride, int rowBytes, int rows)
{
    libyuv::CopyPlane(from, fromStride, to, toStride, rowBytes, rows);
    zeroPadding(to, toStride, rowBytes, rows);
}

// Two chroma planes into interleaved rows, first then second in each pair, the padding zeroed.
void interleaveRows(const guint8 *first, int firstStride, const guint8 *second, int secondStride, std::uint8_t *to,
                    int toStride, int samples, int rows)
{
    libyuv::MergeUVPlane(first, firstStride, second, secondStride, to, toStride, samples, rows);
    zeroPadding(to, toStride, 2 * samples, rows);
}

} // namespace

VideoFootage::VideoFootage(QString file, FrameLayout layout, FrameSink sink, Pacing pacing)
    : m_file(std::move(file)), m_layout(layout), m_sink(std::move(sink)), m_pacing(pacing)
{
}

VideoFootage::~VideoFootage() = default;

void VideoFootage::start()
{
    if (m_pipeline)
        return;
    const QSize size = m_layout.uprightSize();
    const int divisor = std::gcd(size.width(), size.height());
    // Crop before scaling so that the picture covers the upright frame the way a camera's does, and convert last, on
    // the fewest pixels. The frames come out planar, what decoders give anyway: interleaving their chroma is part of
    // the one copy into the camera's buffer, where videoconvert would take a pass of its own. appsink keeps one
    // sample at most; the frames are taken in its callback anyway.
    const QString description =
        QStringLiteral(
            "filesrc name=source ! decodebin name=decoder ! aspectratiocrop aspect-ratio=%1/%2 ! "
            "videoscale ! videoconvert ! video/x-raw,format=I420,width=%3,height=%4,pixel-aspect-ratio=1/1 ! "
            "appsink name=frames max-buffers=1 drop=true enable-last-sample=false sync=%5")
            .arg(size.width() / divisor)
            .arg(size.height() / divisor)
            .arg(size.width())
            .arg(size.height())
            .arg(m_pacing == Pacing::FootageRate ? QLatin1String("true") : QLatin1String("false"));
    auto pipeline = std::make_unique<Pipeline>(description);
    g_object_set(pipeline->element("source"), "location", m_file.toUtf8().constData(), nullptr);
    g_signal_connect(pipeline->element("decoder"), "autoplug-factories",
                     reinterpret_cast<GCallback>(&decodersWithoutLibav), nullptr);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = &VideoFootage::onSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(pipeline->element("frames")), &callbacks, this, nullptr);
    connect(pipeline.get(), &Pipeline::failed, this, [this](const QString &reason) {
        Q_EMIT failed(QStringLiteral("the video \"%1\": %2").arg(m_file, reason));
    });
    connect(pipeline.get(), &Pipeline::endOfStream, this, &VideoFootage::rewind);
    m_pipeline = std::move(pipeline);
    try {
        m_pipeline->play();
    } catch (const CameraError &error) {
        m_pipeline.reset();
        throw CameraError(QStringLiteral("the video \"%1\" cannot be played: %2")
                              .arg(m_file, QString::fromUtf8(error.what()))
                              .toStdString());
    }
}

void VideoFootage::rewind()
{
    // A flushing seek from the end plays the file again with a fresh running time, so the pacing starts over too.
    gst_element_seek_simple(m_pipeline->pipeline(), GST_FORMAT_TIME,
                            GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0);
}

GstFlowReturn VideoFootage::onSample(GstAppSink *sink, gpointer self)
{
    GstSample *sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_EOS;
    static_cast<VideoFootage *>(self)->copyOut(sample);
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

void VideoFootage::copyOut(GstSample *sample)
{
    GstVideoInfo info;
    GstVideoFrame video;
    if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) ||
        QSize(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info)) != m_layout.uprightSize() ||
        !gst_video_frame_map(&video, &info, gst_sample_get_buffer(sample), GST_MAP_READ))
        return;
    const guint8 *planes[3];
    int strides[3];
    for (int index = 0; index < 3; ++index) {
        planes[index] = static_cast<const guint8 *>(GST_VIDEO_FRAME_PLANE_DATA(&video, index));
        strides[index] = GST_VIDEO_FRAME_PLANE_STRIDE(&video, index);
    }
    const int w = m_layout.size().width();
    const int h = m_layout.size().height();
    const int cw = m_layout.chromaWidth();
    const int ch = m_layout.chromaHeight();
    if (m_layout.sensorOrientation() != 0) {
        // A turned sensor reads the upright picture out turned back, counterclockwise by its orientation.
        m_turned.resize(std::size_t(w) * std::size_t(h) + 2 * std::size_t(cw) * std::size_t(ch));
        std::uint8_t *y = m_turned.data();
        std::uint8_t *u = y + std::size_t(w) * std::size_t(h);
        std::uint8_t *v = u + std::size_t(cw) * std::size_t(ch);
        const QSize upright = m_layout.uprightSize();
        libyuv::I420Rotate(planes[0], strides[0], planes[1], strides[1], planes[2], strides[2], y, w, u, cw, v, cw,
                           upright.width(), upright.height(),
                           libyuv::RotationMode((360 - m_layout.sensorOrientation()) % 360));
        planes[0] = y;
        planes[1] = u;
        planes[2] = v;
        strides[0] = w;
        strides[1] = strides[2] = cw;
    }
    QByteArray buffer(m_layout.bufferSize(), Qt::Uninitialized);
    auto *out = reinterpret_cast<std::uint8_t *>(buffer.data());
    copyRows(planes[0], strides[0], out, m_layout.lumaStride(), w, h);
    switch (m_layout.chroma()) {
    case ChromaLayout::I420:
        copyRows(planes[1], strides[1], out + m_layout.uOffset(), m_layout.chromaStride(), cw, ch);
        copyRows(planes[2], strides[2], out + m_layout.vOffset(), m_layout.chromaStride(), cw, ch);
        break;
    case ChromaLayout::Nv12:
        interleaveRows(planes[1], strides[1], planes[2], strides[2], out + m_layout.chromaOffset(),
                       m_layout.chromaStride(), cw, ch);
        break;
    case ChromaLayout::Nv21:
        interleaveRows(planes[2], strides[2], planes[1], strides[1], out + m_layout.chromaOffset(),
                       m_layout.chromaStride(), cw, ch);
        break;
    }
    gst_video_frame_unmap(&video);
    m_sink(m_layout.frameOver(buffer));
}

} // namespace ekyc
