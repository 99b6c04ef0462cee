#pragma once

#include "ekyc/camera_types.h"
#include "virtual_camera/frame_layout.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace ekyc {

// What a footage path names: a video file, or pictures (a single picture file, or the pictures of a folder in the
// order of their names). Pictures are PNG or JPEG files, told by their suffix; any other file is taken as a video.
struct Footage {
    enum class Kind { Video, Pictures };

    Kind kind = Kind::Video;
    QString path;
    QStringList pictures; // the files to show, in order, for Pictures

    // Throws CameraError naming the path when it is missing or unreadable, or a folder without pictures.
    static Footage at(const QString &path);
};

// Where a virtual camera's frames come from. Frames go to the sink on the source's own thread, already at the
// layout's size and in its layout, and it runs until destroyed, from its start again at its end; a failure is told
// on the thread that owns the source. Destroying a source stops it and ends its threads.
class FootageSource : public QObject {
    Q_OBJECT

public:
    using FrameSink = std::function<void(CameraFrame)>;

    using QObject::QObject;

    // Throws CameraError when the footage cannot be opened at once; later failures come as `failed`.
    virtual void start() = 0;

Q_SIGNALS:
    void failed(const QString &reason);
};

// Pictures are shown at pictureFrameRate, videos at their own rate.
std::unique_ptr<FootageSource> makeFootageSource(const Footage &footage, const FrameLayout &layout,
                                                 FootageSource::FrameSink sink, double pictureFrameRate);

} // namespace ekyc
