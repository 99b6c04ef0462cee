#include "virtual_camera/picture_footage.h"

#include <QImageReader>

#include <stdexcept>

namespace ekyc {

PictureFootage::PictureFootage(QStringList files, FrameLayout layout, double frameRate, FrameSink sink)
    : m_files(std::move(files)), m_layout(layout),
      m_period(frameRate > 0 ? std::chrono::nanoseconds(qint64(1e9 / frameRate)) : std::chrono::nanoseconds(0)),
      m_sink(std::move(sink))
{
    if (m_files.isEmpty())
        throw std::invalid_argument("picture footage needs a picture");
    if (m_period.count() <= 0)
        throw std::invalid_argument("picture footage needs a positive frame rate");
}

PictureFootage::~PictureFootage()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void PictureFootage::start()
{
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
}

void PictureFootage::run()
{
    const std::vector<CameraFrame> frames = load();
    if (frames.empty())
        return;
    for (std::size_t next = 0;; next = (next + 1) % frames.size()) {
        m_sink(frames[next]);
        // A period after the sink took this frame, not on a fixed schedule: frames never come closer together than
        // the rate, even after a stall (a slow sink, a suspended process), and drift by the sink's few microseconds.
        if (!waitUntil(std::chrono::steady_clock::now() + m_period))
            return;
    }
}

std::vector<CameraFrame> PictureFootage::load()
{
    std::vector<CameraFrame> frames;
    for (const QString &file : m_files) {
        QImageReader reader(file);
        const QImage picture = reader.read();
        if (picture.isNull()) {
            fail(QStringLiteral("the picture \"%1\" cannot be decoded: %2").arg(file, reader.errorString()));
            return {};
        }
        frames.push_back(m_layout.frameOver(m_layout.bufferFromImage(picture)));
        const std::lock_guard lock(m_mutex);
        if (m_stopping)
            return {};
    }
    return frames;
}

void PictureFootage::fail(const QString &reason)
{
    QMetaObject::invokeMethod(
        this, [this, reason] { Q_EMIT failed(reason); }, Qt::QueuedConnection);
}

bool PictureFootage::waitUntil(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(m_mutex);
    return !m_wake.wait_until(lock, deadline, [this] { return m_stopping; });
}

} // namespace ekyc
