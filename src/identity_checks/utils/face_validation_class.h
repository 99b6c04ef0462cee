#pragma once

#include <QString>

namespace ekyc {

// The verdicts of the face checks; the last members are named for screens but never produced here.
enum class FaceValidationClass {
    VALID,
    HAND,
    MASK,
    SUNGLASSES,
    COVER,
    NO_FACE,
    SMALL_FACE,
    BIG_FACE,
    TWO_FACE,
    NO_FACE_FRONT,
    NO_FACE_RIGHT,
    NO_FACE_LEFT,
    MISS_TRACKING_FACE,
    DEEPFAKE,
    CLOSE_EYES,
};

// FaceValidationClassExt: the member's name and its English and Vietnamese texts.
QString name(FaceValidationClass verdict);
QString enMessage(FaceValidationClass verdict);
QString vnMessage(FaceValidationClass verdict);

// The verdict of a face liveness model output index, in its order VALID, HAND, MASK,
// SUNGLASSES, COVER; any other index is NO_FACE.
FaceValidationClass faceLivenessClassAt(int index);

} // namespace ekyc
