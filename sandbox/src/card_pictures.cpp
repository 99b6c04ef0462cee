#include "card_pictures.h"

#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace sandbox {

namespace {
constexpr int width = 344;
constexpr int height = 216;

void putBigEndian(std::string &out, unsigned long value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>(value >> shift & 0xff));
    }
}

void chunk(std::string &png, const char *type, const std::string &data)
{
    putBigEndian(png, data.size());
    const std::string body = type + data;
    png += body;
    putBigEndian(png, crc32(0, reinterpret_cast<const Bytef *>(body.data()), static_cast<uInt>(body.size())));
}

unsigned char shade(unsigned colour, int shift, int row)
{
    const int base = static_cast<int>(colour >> shift & 0xff);
    // Lighter towards the top so the card does not look flat.
    return static_cast<unsigned char>(std::min(255, base + (height - row) * 60 / height));
}
} // namespace

std::string cardPicture(unsigned colour)
{
    std::string raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + width * 3));
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0'); // no filter
        for (int x = 0; x < width; ++x) {
            const bool chip = x >= 36 && x < 84 && y >= 76 && y < 112;
            const bool stripe = y >= 160 && y < 170;
            if (chip) {
                raw += "\xd4\xaf\x37";
            } else if (stripe) {
                raw += "\xf0\xf0\xf0";
            } else {
                raw.push_back(static_cast<char>(shade(colour, 16, y)));
                raw.push_back(static_cast<char>(shade(colour, 8, y)));
                raw.push_back(static_cast<char>(shade(colour, 0, y)));
            }
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<Bytef> packed(packedSize);
    if (compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef *>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("cannot compress a card picture");
    }
    std::string header;
    putBigEndian(header, width);
    putBigEndian(header, height);
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", std::string(reinterpret_cast<const char *>(packed.data()), packedSize));
    chunk(png, "IEND", "");
    return png;
}

} // namespace sandbox
