#include "identity_checks/utils/tensor_image.h"

#include "identity_checks/utils/image_utils.h"
#include "identity_checks/utils/lanes.h"

#include <cstdint>
#include <stdexcept>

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

// Eight pixels a step, in vector lanes: the same subtraction and division as one value at a time, so the same bits.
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
    std::vector<float> values(std::size_t(image.width()) * std::size_t(image.height()) * 3);
    sampleRgbTensor(image, image.size(), normalisation, values);
    return values;
}

void sampleRgbTensor(const QImage &image, QSize size, Normalisation normalisation, std::span<float> values)
{
    if (values.size() != std::size_t(size.width()) * std::size_t(size.height()) * 3)
        throw std::invalid_argument("the tensor does not hold the sampled size's values");
    const QImage resized = ImageUtils::resizeNearest(image, size.width(), size.height());
    normalisePixels({reinterpret_cast<const std::uint32_t *>(resized.constBits()), std::size_t(size.width()) *
                                                                                      std::size_t(size.height())},
                    normalisation, values.data());
}
