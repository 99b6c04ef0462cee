#include "identity_checks/utils/tensor_image.h"

#include "identity_checks/utils/image_utils.h"

#include <array>
#include <cstdint>
#include <stdexcept>

std::vector<float> rgbTensor(const QImage &image, Normalisation normalisation)
{
    return sampledRgbTensor(image, 0, image.size(), normalisation);
}

std::vector<float> sampledRgbTensor(const QImage &image, int clockwiseDegrees, QSize size, Normalisation normalisation)
{
    std::vector<float> values(std::size_t(size.width()) * std::size_t(size.height()) * 3);
    sampleRgbTensor(image, clockwiseDegrees, size, normalisation, values);
    return values;
}

void sampleRgbTensor(const QImage &image, int clockwiseDegrees, QSize size, Normalisation normalisation,
                     std::span<float> values)
{
    if (values.size() != std::size_t(size.width()) * std::size_t(size.height()) * 3)
        throw std::invalid_argument("the tensor does not hold the sampled size's values");
    // Each channel has 256 values: normalising them once keeps the exact division per value.
    std::array<float, 256> normalised;
    for (int value = 0; value < 256; ++value)
        normalised[static_cast<std::size_t>(value)] = (float(value) - normalisation.offset) / normalisation.scale;

    // Nearest neighbour picks whole rows and columns of the turned image, each a fixed step through the source.
    const QuarterTurn turn = quarterTurn(image.size(), clockwiseDegrees);
    const int width = size.width();
    std::vector<qsizetype> columnSteps(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        columnSteps[static_cast<std::size_t>(x)] = qsizetype(x) * turn.size.width() / width * turn.dx;
    std::vector<qsizetype> rowStarts(static_cast<std::size_t>(size.height()));
    for (int y = 0; y < size.height(); ++y)
        rowStarts[static_cast<std::size_t>(y)] =
            turn.origin + qsizetype(y) * turn.size.height() / size.height() * turn.dy;

    const auto *in = reinterpret_cast<const std::uint32_t *>(image.constBits()); // whole pixels
    float *out = values.data();
    const qsizetype *columns = columnSteps.data();
    const qsizetype *rows = rowStarts.data();
    inTiles(width, size.height(), [&](int x, int y) {
        const auto *rgba = reinterpret_cast<const std::uint8_t *>(in + rows[y] + columns[x]);
        float *value = out + (qsizetype(y) * width + x) * 3;
        value[0] = normalised[rgba[0]];
        value[1] = normalised[rgba[1]];
        value[2] = normalised[rgba[2]];
    });
}
