#include "identity_checks/utils/tensor_image.h"

#include <array>
#include <cstdint>

std::vector<float> rgbTensor(const QImage &image, Normalisation normalisation)
{
    // Each channel has 256 values: normalising them once keeps the exact division per value.
    std::array<float, 256> normalised;
    for (int value = 0; value < 256; ++value)
        normalised[static_cast<std::size_t>(value)] = (float(value) - normalisation.offset) / normalisation.scale;

    std::vector<float> values(static_cast<std::size_t>(image.width()) * image.height() * 3);
    float *out = values.data();
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = image.constScanLine(y); // red, green, blue, alpha bytes
        for (int x = 0; x < image.width(); ++x, out += 3, row += 4) {
            out[0] = normalised[row[0]];
            out[1] = normalised[row[1]];
            out[2] = normalised[row[2]];
        }
    }
    return values;
}
