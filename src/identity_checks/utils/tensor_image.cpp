#include "identity_checks/utils/tensor_image.h"

#include "identity_checks/utils/image_utils.h"
#include "identity_checks/utils/lanes.h"

#include <cstdint>
#include <stdexcept>

namespace ekyc {

namespace {

using lanes::Lanes;
using Bytes = Lanes<std::uint8_t, 16>;
using Ints = Lanes<std::int32_t, 8>;
using Floats = Lanes<float, 8>;

// Eight values of the pixels' red, green, blue stream (the pixel words' bytes without alpha), normalised: the bytes at
// offsets A to H of the 16 from `at`, each widened to 32 bits by a byte shuffle with zeros, then the same subtraction
// and division as one value at a time, so the same bits. One shuffle makes eight values in their places, where taking
// the channels apart and interleaving them back took a dozen shuffles per eight pixels, which bound the loop.
template <int A, int B, int C, int D, int E, int F, int G, int H>
[[gnu::always_inline]] inline void eightValues(const std::uint8_t *at, const Floats &offset, const Floats &scale,
                                               float *out)
{
    Bytes bytes;
    lanes::load(bytes, at);
    const Bytes zero = {};
    constexpr int z = 16; // a zero byte
    const Ints wide =
        __builtin_bit_cast(Ints, __builtin_shufflevector(bytes, zero, A, z, z, z, B, z, z, z, C, z, z, z, D, z, z, z, E,
                                                         z, z, z, F, z, z, z, G, z, z, z, H, z, z, z));
    lanes::store(out, (__builtin_convertvector(wide, Floats) - offset) / scale);
}

} // namespace

// Eight pixels (32 bytes, 24 values) a step, in three runs of eight values, each from 16 of the pixels' bytes.
EKYC_VECTOR_CLONES
void normalisePixels(std::span<const std::uint32_t> pixels, Normalisation normalisation, float *values)
{
    const Floats offset = Floats{} + normalisation.offset;
    const Floats scale = Floats{} + normalisation.scale;
    std::size_t i = 0;
    for (; i + 8 <= pixels.size(); i += 8) {
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(pixels.data() + i);
        float *out = values + 3 * i;
        eightValues<0, 1, 2, 4, 5, 6, 8, 9>(bytes, offset, scale, out);               // pixels 0-2
        eightValues<2, 4, 5, 6, 8, 9, 10, 12>(bytes + 8, offset, scale, out + 8);     // pixels 2-5
        eightValues<5, 6, 8, 9, 10, 12, 13, 14>(bytes + 16, offset, scale, out + 16); // pixels 5-7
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
    normalisePixels({reinterpret_cast<const std::uint32_t *>(resized.constBits()),
                     std::size_t(size.width()) * std::size_t(size.height())},
                    normalisation, values.data());
}

} // namespace ekyc
