#include "camera/qt_camera_format.h"

#include "camera/video_frame_mapper.h"

#include <tuple>

namespace ekyc {

namespace {

constexpr float smoothFrameRate = 24;

// Smaller is better, compared in order.
auto rank(const CameraFormatOffer &offer, QSize wanted)
{
    const qint64 area = qint64(offer.resolution.width()) * offer.resolution.height();
    const bool coversWanted =
        offer.resolution.width() >= wanted.width() && offer.resolution.height() >= wanted.height();
    const bool smooth = offer.maxFrameRate >= smoothFrameRate;
    return std::tuple(static_cast<int>(VideoFrameMapper::reading(offer.pixelFormat)), coversWanted ? 0 : 1,
                      coversWanted ? area : -area, smooth ? 0 : 1, smooth ? offer.maxFrameRate : -offer.maxFrameRate);
}

} // namespace

QSize presetResolution(ResolutionPreset preset)
{
    switch (preset) {
    case ResolutionPreset::High:
        return {1280, 720};
    case ResolutionPreset::Medium:
        break;
    }
    return {640, 480};
}

std::optional<qsizetype> chooseCameraFormat(const QList<CameraFormatOffer> &offers, QSize wanted)
{
    std::optional<qsizetype> best;
    for (qsizetype i = 0; i < offers.size(); ++i) {
        if (VideoFrameMapper::reading(offers[i].pixelFormat) == FrameReading::Unreadable ||
            offers[i].resolution.isEmpty())
            continue;
        if (!best || rank(offers[i], wanted) < rank(offers[*best], wanted))
            best = i;
    }
    return best;
}

} // namespace ekyc
