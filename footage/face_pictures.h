#pragma once

#include <QImage>
#include <QSize>

namespace ekyc {

// Pictures of people in front of the front camera, made from one portrait photograph for the real face detector
// and the stand-in liveness classifier. The person is cut out of the photograph's background and shown, in the
// photograph's own light, in a dark room: the classifier reads a face without a code patch as VALID, and the
// cloth over the lower half carries COVER's patch. The portrait sways and breathes a little through the loop, so
// that no two frames are alike.
// Frames are 1280 x 720; the liveness screen's medium preset sees their middle 960 x 720.
namespace face_pictures {

constexpr QSize frameSize{1280, 720};
// The length of a scene's loop: the person sways left and right once in it, so that the video loops seamlessly.
constexpr double loopSeconds = 4.0;

enum class Scene {
    Fill,    // one face that fills the liveness oval
    Small,   // one face far from the camera
    Two,     // two faces side by side in the oval
    Covered, // one face, a cloth over its chin and chest
    Turning, // the face of Fill turning to the person's left, back, to their right and back, once in the loop
};

// How far the Turning scene's head is turned at its widest, either way.
constexpr double widestTurnDegrees = 35;

class FacePictures {
public:
    // A head-and-shoulders portrait of one person facing the camera, of the geometry of the Debian portrait
    // (python-matplotlib-data's grace_hopper.jpg, 512 x 600): the scenes place it by its face.
    explicit FacePictures(const QImage &portrait);

    // The scene at a time from the start of its loop.
    QImage scene(Scene which, double seconds) const;

private:
    // The person with the head turned by `degrees` (positive to the person's left, which a camera facing them sees
    // to its right): the head is taken as an upright cylinder round the face, each column of the photograph moved
    // to where that turn brings it, and what turns out of sight dropped.
    QImage turned(double degrees) const;

    QImage m_person; // the portrait cut out of its background, transparent around
};

} // namespace face_pictures

} // namespace ekyc
