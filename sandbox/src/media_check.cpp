#include "media_check.h"

#include <cstdint>

namespace sandbox::media {

namespace {
unsigned byteAt(std::string_view bytes, std::size_t pos)
{
    return static_cast<unsigned char>(bytes[pos]);
}

std::uint64_t bigEndian(std::string_view bytes, std::size_t pos, int count)
{
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = value << 8 | byteAt(bytes, pos + static_cast<std::size_t>(i));
    }
    return value;
}

bool isFrameMarker(unsigned marker)
{
    // SOF0..SOF15, leaving out DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}
} // namespace

bool isJpeg(std::string_view bytes)
{
    if (bytes.size() < 6 || byteAt(bytes, 0) != 0xFF || byteAt(bytes, 1) != 0xD8) {
        return false;
    }
    std::size_t pos = 2;
    bool sawFrame = false;
    while (true) {
        if (pos + 1 >= bytes.size() || byteAt(bytes, pos) != 0xFF) {
            return false;
        }
        while (pos < bytes.size() && byteAt(bytes, pos) == 0xFF) {
            ++pos;
        }
        if (pos >= bytes.size()) {
            return false;
        }
        const unsigned marker = byteAt(bytes, pos++);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue;
        }
        if (marker == 0xD9 || marker == 0xD8 || pos + 2 > bytes.size()) {
            return false;
        }
        const auto length = static_cast<std::size_t>(bigEndian(bytes, pos, 2));
        if (length < 2 || pos + length > bytes.size()) {
            return false;
        }
        if (isFrameMarker(marker)) {
            if (length < 8 || bigEndian(bytes, pos + 3, 2) == 0 || bigEndian(bytes, pos + 5, 2) == 0) {
                return false;
            }
            sawFrame = true;
        }
        pos += length;
        if (marker == 0xDA) {
            break;
        }
    }
    // Entropy-coded data follows the scan header; the file must close with the end-of-image marker.
    return sawFrame && bytes.size() >= pos + 2 && byteAt(bytes, bytes.size() - 2) == 0xFF &&
           byteAt(bytes, bytes.size() - 1) == 0xD9;
}

bool isMp4(std::string_view bytes)
{
    std::size_t pos = 0;
    bool sawMoov = false;
    bool sawMdat = false;
    while (pos < bytes.size()) {
        const std::size_t left = bytes.size() - pos;
        if (left < 8) {
            return false;
        }
        std::uint64_t size = bigEndian(bytes, pos, 4);
        std::size_t header = 8;
        if (size == 1) {
            if (left < 16) {
                return false;
            }
            size = bigEndian(bytes, pos + 8, 8);
            header = 16;
        } else if (size == 0) {
            size = left;
        }
        if (size < header || size > left) {
            return false;
        }
        const std::string_view type = bytes.substr(pos + 4, 4);
        for (char c : type) {
            if (c < 0x20 || c > 0x7e) {
                return false;
            }
        }
        if (pos == 0 && (type != "ftyp" || size < 16)) {
            return false;
        }
        sawMoov = sawMoov || type == "moov";
        sawMdat = sawMdat || type == "mdat";
        pos += static_cast<std::size_t>(size);
    }
    return sawMoov && sawMdat;
}

} // namespace sandbox::media
