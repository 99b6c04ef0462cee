#include "identity_checks/utils/jpeg_writer.h"

#include "identity_checks/utils/image_utils.h"

#include <turbojpeg.h>

#include <memory>

namespace ekyc {

namespace {

struct CompressorDeleter {
    void operator()(void *handle) const { tjDestroy(handle); }
};

tjhandle compressor()
{
    thread_local const std::unique_ptr<void, CompressorDeleter> handle(tjInitCompress());
    return handle.get();
}

} // namespace

QByteArray encodeJpeg(const QImage &image, int quality)
{
    if (image.isNull() || quality < 1 || quality > 100 || !compressor())
        return {};
    const QImage pixels = ImageUtils::toPixelImage(image);
    constexpr int subsampling = TJSAMP_420;
    // Room for the worst case, so the compressor writes straight into the bytes handed on; pages it does not reach
    // are never touched.
    QByteArray bytes(qsizetype(tjBufSize(pixels.width(), pixels.height(), subsampling)), Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(bytes.data());
    unsigned long size = static_cast<unsigned long>(bytes.size());
    if (tjCompress2(compressor(), pixels.constBits(), pixels.width(), int(pixels.bytesPerLine()), pixels.height(),
                    TJPF_RGBX, &out, &size, subsampling, quality, TJFLAG_NOREALLOC) != 0)
        return {};
    bytes.resize(qsizetype(size));
    bytes.squeeze();
    return bytes;
}

} // namespace ekyc
