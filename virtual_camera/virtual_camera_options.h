#pragma once

#include "virtual_camera/frame_layout.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace ekyc {

// Which device the virtual camera plays: a desktop's upright cameras, or a portrait phone's sensors, the back one
// turned 90 degrees and the front one 270, whose frames come as they are read out.
enum class VirtualPhone { Off, Portrait };

// How the virtual camera behaves.
struct VirtualCameraOptions {
    // The footage the build generates: the document sides and the passport one after the other for entry 0, a
    // face that fills the liveness oval for entry 1.
    static std::array<QString, 2> defaultFootage();
    // The build's folder of generated footage, with the single pictures front.png, back.png and passport.png and
    // the face videos face_fill.mp4, face_small.mp4, face_two.mp4 and face_covered.mp4.
    static QString footageDirectory();

    // A video file, a picture, or a folder of pictures per camera entry: 0 for documents, 1 for the face.
    std::array<QString, 2> footage = defaultFootage();
    ChromaLayout layout = ChromaLayout::Nv21;
    // Bytes added to every luma and chroma row once rounded up to 64 bytes.
    int rowPadding = 0;
    // Pictures are shown at this rate; videos play at their own.
    double pictureFrameRate = 30;
    VirtualPhone phone = VirtualPhone::Off;
};

// The operator's settings as texts; an empty text keeps the option's default.
struct VirtualCameraSettings {
    static const QStringList &names(); // in the order of the fields below

    QString footage0; // virtual-camera-footage-0: a path
    QString footage1; // virtual-camera-footage-1: a path
    QString layout;   // virtual-camera-layout: i420, nv12 or nv21
    QString padding;  // virtual-camera-padding: bytes, 0 to 4096
    QString phone;    // virtual-camera-phone: off or portrait

    struct Result {
        std::optional<VirtualCameraOptions> options;
        QString error; // names the setting, set when options is empty
    };
    // Paths are not looked at here: a camera refuses missing footage when it opens.
    Result options() const;
};

} // namespace ekyc
