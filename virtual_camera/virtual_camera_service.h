#pragma once

#include "camera/camera_service.h"
#include "virtual_camera/footage_board.h"
#include "virtual_camera/virtual_camera_options.h"

#include <memory>

namespace ekyc {

// Cameras that play footage instead of a sensor, for machines without one: entry 0 "for documents" (a back
// camera), entry 1 "for the face" (a front camera), both upright, or turned as a portrait phone's sensors are. Frames
// are YUV 4:2:0 in the chosen layout and padding, as a phone delivers them; recordings are H.264 in MP4.
class VirtualCameraService final : public CameraService {
public:
    // Throws std::invalid_argument for a negative padding or a picture frame rate that is not positive.
    explicit VirtualCameraService(VirtualCameraOptions options = {});

    // The two entries, documents first, with the sensor orientations of the device played.
    static const QList<CameraDescriptor> &cameras(VirtualPhone phone = VirtualPhone::Off);
    // The frame size behind each preset: High 1280 x 720, Medium 640 x 480.
    static QSize frameSize(ResolutionPreset preset);

    QCoro::Task<QList<CameraDescriptor>> availableCameras() override;
    // Throws CameraError for a descriptor that is not one of cameras(). There is no sound: enableAudio is ignored.
    std::unique_ptr<CameraHandle> open(const CameraDescriptor &camera, ResolutionPreset preset,
                                       bool enableAudio) override;

    // The footage of an entry (0 or 1).
    const QString &footage(int entry) const { return m_board->footage(entry); }
    // Plays other footage on an entry from now on, on its open cameras at once. Throws CameraError for a path that
    // is missing or holds no pictures (the entry keeps its footage), std::out_of_range for another entry.
    void setFootage(int entry, const QString &path);
    // Its footageShown(entry) tells when an open camera's latest frame is of the new footage, which a caller that
    // then takes a picture (the offscreen walk) waits for.
    const FootageBoard &board() const { return *m_board; }

private:
    const VirtualCameraOptions m_options;
    const std::shared_ptr<FootageBoard> m_board;
};

} // namespace ekyc
