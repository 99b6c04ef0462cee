#include "identity_checks/utils/tensor_image.h"

#include <cstdint>

std::vector<float> rgbTensor(const QImage &image, Normalisation normalisation)
{
    std::vector<float> values(static_cast<std::size_t>(image.width()) * image.height() * 3);
    float *out = values.data();
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const std::uint32_t *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t pixel = row[x];
            *out++ = (float(pixel & 0xFF) - normalisation.offset) / normalisation.scale;
            *out++ = (float((pixel >> 8) & 0xFF) - normalisation.offset) / normalisation.scale;
            *out++ = (float((pixel >> 16) & 0xFF) - normalisation.offset) / normalisation.scale;
        }
    }
    return values;
}
