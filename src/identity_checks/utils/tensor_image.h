#pragma once

#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

namespace ekyc {

// value' = (value - offset) / scale for each of red, green and blue.
struct Normalisation {
    float offset = 0.0f;
    float scale = 1.0f;
};

// (value - 127.5) / 127.5: the [-1, 1] range of the face detector.
constexpr Normalisation symmetricUnitRange{127.5f, 127.5f};

// Pixel words (red in bits 0-7, then green, blue) as red, green, blue values, three per pixel, each
// (value - offset) / scale in float arithmetic.
void normalisePixels(std::span<const std::uint32_t> pixels, Normalisation normalisation, float *values);

// The pixel image as a [height, width, 3] float tensor in red, green, blue order; alpha is dropped.
std::vector<float> rgbTensor(const QImage &image, Normalisation normalisation);
// rgbTensor of the pixel image resized by nearest neighbour to the given size, written into a tensor of exactly
// size's width × height × 3 values, such as the model's own input, so that nothing is zero-filled and copied on
// the way.
void sampleRgbTensor(const QImage &image, QSize size, Normalisation normalisation, std::span<float> values);

} // namespace ekyc
