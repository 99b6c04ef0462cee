#include "identity_checks/utils/tensor_image.h"

#include "identity_checks/utils/image_utils.h"
#include "identity_checks/utils/lanes.h"

#include <cstdint>
#include <stdexcept>

namespace ekyc {

namespace {

using lanes::Lanes;
using Dwords = Lanes<std::uint32_t, 8>;
using Ints = Lanes<std::int32_t, 8>;
using Floats = Lanes<float, 8>;
using Quad = Lanes<float, 4>;

// One channel of eight pixels, normalised: the same subtraction and division as one value at a time, so the same
// bits.
template <int Shift>
[[gnu::always_inline]] inline void channel(Floats &to, const Dwords &pixels, const Floats &offset, const Floats &scale)
{
    to = (__builtin_convertvector(__builtin_bit_cast(Ints, pixels >> Shift & 0xFF), Floats) - offset) / scale;
}

// Pixels First to First + 3 of the eight, red, green and blue interleaved back into three runs of four values by
// two-input shuffles.
template <int First>
[[gnu::always_inline]] inline void storeFour(const Floats &red, const Floats &green, const Floats &blue, float *out)
{
    constexpr int f = First;
    const Quad r = __builtin_shufflevector(red, red, f, f + 1, f + 2, f + 3);
    const Quad g = __builtin_shufflevector(green, green, f, f + 1, f + 2, f + 3);
    const Quad b = __builtin_shufflevector(blue, blue, f, f + 1, f + 2, f + 3);
    const Quad rg01 = __builtin_shufflevector(r, g, 0, 4, 1, 5);    // r0 g0 r1 g1
    const Quad rg23 = __builtin_shufflevector(r, g, 2, 6, 3, 7);    // r2 g2 r3 g3
    const Quad gb11 = __builtin_shufflevector(rg01, b, 3, 5, 3, 5); // g1 b1 g1 b1
    lanes::store(out, __builtin_shufflevector(rg01, b, 0, 1, 4, 2));
    lanes::store(out + 4, __builtin_shufflevector(gb11, rg23, 0, 1, 4, 5));
    lanes::store(out + 8, __builtin_shufflevector(b, rg23, 2, 6, 7, 3));
}

} // namespace

// Eight pixels a step: each channel taken out by a shift and a mask, normalised in eight lanes, and interleaved
// back four pixels at a time.
EKYC_VECTOR_CLONES
void normalisePixels(std::span<const std::uint32_t> pixels, Normalisation normalisation, float *values)
{
    const Floats offset = Floats{} + normalisation.offset;
    const Floats scale = Floats{} + normalisation.scale;
    std::size_t i = 0;
    for (; i + 8 <= pixels.size(); i += 8) {
        Dwords eight;
        lanes::load(eight, pixels.data() + i);
        Floats r, g, b;
        channel<0>(r, eight, offset, scale);
        channel<8>(g, eight, offset, scale);
        channel<16>(b, eight, offset, scale);
        storeFour<0>(r, g, b, values + 3 * i);
        storeFour<4>(r, g, b, values + 3 * i + 12);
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
