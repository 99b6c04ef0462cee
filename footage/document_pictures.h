#pragma once

#include <QImage>
#include <QSize>

namespace ekyc {

// Pictures of documents held up to the back camera, drawn for the stand-in document classifier, which decides by
// the mean colour of the guide frame's crop: every shade of a document lies in the colour box around its
// outcome's code colour, so any crop that falls within the document averages out inside that box however its
// border, text and photo share it. The document covers the guide frame of the common phone screens on a 1280 x 720
// frame (the camera's high preset), the frame shown to cover the screen.
namespace document_pictures {

constexpr QSize frameSize{1280, 720};

QImage idCardFront(); // valid_front_CCCD
QImage idCardBack();  // valid_back_CCCD
QImage passport();    // valid_PASSPORT

} // namespace document_pictures

} // namespace ekyc
