// Uploaded files as a client may send them, through the structure checks that decide whether the
// sandbox keeps them as a picture or a video.

#include "media_check.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    sandbox::media::isJpeg(bytes);
    sandbox::media::isMp4(bytes);
    return 0;
}
