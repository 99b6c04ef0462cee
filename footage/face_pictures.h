#pragma once

#include <QImage>
#include <QSize>

// Pictures of people in front of the front camera, drawn for the stand-in face models. The detector fires on a
// cell of its input whose mean brightness is high (a bright blob on a dark ground), so each face is a mid-tone
// face with a brightly lit middle about two of its coarse cells across: only cells near each other fire, and one
// detection survives the suppression. The liveness classifier decides by the mean colour of the guide frame's crop,
// which stays nearest black for a face on a dark ground and becomes olive when a cloth covers the lower half.
// Frames are 1280 x 720; the liveness screen's medium preset sees their middle 960 x 720.
namespace face_pictures {

constexpr QSize frameSize{1280, 720};
// The length of a scene's loop: the head turns left and right once in it, so that the video loops seamlessly.
constexpr double loopSeconds = 4.0;

enum class Scene {
    Fill,    // one face that fills the liveness oval
    Small,   // one face far from the camera
    Two,     // two faces side by side in the oval
    Covered, // one face, a cloth over its mouth and chin
};

// The scene at a time from the start of its loop.
QImage scene(Scene which, double seconds);

} // namespace face_pictures
