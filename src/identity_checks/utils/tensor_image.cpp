#include "identity_checks/utils/tensor_image.h"

#include "identity_checks/utils/image_utils.h"
#include "identity_checks/utils/lanes.h"

#include <array>
#include <cstdint>
#include <stdexcept>

std::array<float, 256> normalisedValues(Normalisation normalisation)
{
    std::array<float, 256> normalised;
    for (int value = 0; value < 256; ++value)
        normalised[static_cast<std::size_t>(value)] = (float(value) - normalisation.offset) / normalisation.scale;
    return normalised;
}

namespace {

using lanes::Lanes;
using Bytes = Lanes<std::uint8_t, 32>;
using Ints = Lanes<std::int32_t, 8>;
using Floats = Lanes<float, 8>;

// Channel bytes First, First + 1, ... of eight pixels, skipping alpha, widened to 32-bit lanes.
template <int First> [[gnu::always_inline]] inline void channels(Ints &to, const Bytes &pixels)
{
    constexpr auto at = [](int value) { return value / 3 * 4 + value % 3; }; // the value'th colour byte
    const Bytes zero = {};
    to = __builtin_bit_cast(Ints, __builtin_shufflevector(pixels, zero, at(First), 32, 32, 32, at(First + 1), 32, 32,
                                                          32, at(First + 2), 32, 32, 32, at(First + 3), 32, 32, 32,
                                                          at(First + 4), 32, 32, 32, at(First + 5), 32, 32, 32,
                                                          at(First + 6), 32, 32, 32, at(First + 7), 32, 32, 32));
}

template <int First>
[[gnu::always_inline]] inline void normaliseEight(const Bytes &pixels, const Floats &offset, const Floats &scale,
                                                  float *values)
{
    Ints channel;
    channels<First>(channel, pixels);
    lanes::store(values + First, (__builtin_convertvector(channel, Floats) - offset) / scale);
}

} // namespace

// Eight pixels a step, in vector lanes: the same subtraction and division as each table value, so the same bits.
EKYC_VECTOR_CLONES
void normalisePixels(std::span<const std::uint32_t> pixels, Normalisation normalisation, float *values)
{
    const Floats offset = Floats{} + normalisation.offset;
    const Floats scale = Floats{} + normalisation.scale;
    std::size_t i = 0;
    for (; i + 8 <= pixels.size(); i += 8) {
        Bytes eight;
        lanes::load(eight, pixels.data() + i);
        float *out = values + 3 * i;
        normaliseEight<0>(eight, offset, scale, out);
        normaliseEight<8>(eight, offset, scale, out);
        normaliseEight<16>(eight, offset, scale, out);
    }
    for (; i < pixels.size(); ++i)
        for (int c = 0; c < 3; ++c)
            values[3 * i + std::size_t(c)] =
                (float(pixels[i] >> (8 * c) & 0xFF) - normalisation.offset) / normalisation.scale;
}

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
    const std::array<float, 256> normalised = normalisedValues(normalisation);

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
