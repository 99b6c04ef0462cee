#pragma once

#include "virtual_camera/footage_source.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace ekyc {

// Pictures shown as camera frames, one after the other at a frame rate, round and round. Each is decoded and
// converted to the layout once, on the source's thread before the first frame; every frame after that shares its
// picture's bytes.
class PictureFootage final : public FootageSource {
    Q_OBJECT

public:
    // Throws std::invalid_argument for no pictures or a frame rate that is not positive.
    PictureFootage(QStringList files, FrameLayout layout, double frameRate, FrameSink sink);
    ~PictureFootage() override;

    void start() override;

private:
    void run();
    // The pictures as frames; a picture that does not decode is told as `failed`, and there are none then.
    std::vector<CameraFrame> load();
    void fail(const QString &reason);
    // False once stopping, after waiting for the deadline or the stop, whichever comes first.
    bool waitUntil(std::chrono::steady_clock::time_point deadline);

    const QStringList m_files;
    const FrameLayout m_layout;
    const std::chrono::nanoseconds m_period;
    const FrameSink m_sink;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false; // guarded
    std::thread m_thread;
};

} // namespace ekyc
