#pragma once

#include <string_view>

namespace sandbox::media {

// A JPEG with a frame header of non-zero size, a scan, and an end marker; not just the magic bytes.
bool isJpeg(std::string_view bytes);
// An ISO base media file whose boxes tile the whole file, starting with "ftyp" and holding "moov"
// and "mdat".
bool isMp4(std::string_view bytes);

} // namespace sandbox::media
