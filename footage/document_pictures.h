#pragma once

#include <QImage>
#include <QSize>

namespace ekyc {

// Pictures of documents held up to the back camera, drawn for the stand-in document classifier, which reads the
// code patch a document carries where the guide frame's crop of every common phone screen holds it; a document
// without one is a passport to it. The document covers the guide frame of those screens on a 1280 x 720 frame (the
// camera's high preset), the frame shown to cover the screen.
namespace document_pictures {

constexpr QSize frameSize{1280, 720};

QImage idCardFront(); // valid_front_CCCD
QImage idCardBack();  // valid_back_CCCD
QImage passport();    // valid_PASSPORT, without a patch

} // namespace document_pictures

} // namespace ekyc
