#pragma once

#include "ekyc/camera_types.h"
#include "identity_checks/utils/yuv_rows.h"

#include <QSize>

#include <cstdint>
#include <span>
#include <vector>

namespace ekyc {

// A camera frame checked against its geometry and turned into pixel words (the pixel image's layout) row by
// row, so that a caller converts the whole frame or one band of rows at a time. The frame's planes must
// outlive this object; nothing is read past a plane's end.
class FrameRows {
public:
    // Throws FrameError for a malformed frame or a format other than YUV 4:2:0 and BGRA 8888.
    explicit FrameRows(const CameraFrame &frame);
    // The frame read as the given format whatever it says of itself.
    FrameRows(const CameraFrame &frame, FrameFormatGroup format);

    QSize size() const { return {m_width, m_height}; }

    // Rows first to first + count - 1 as tightly packed rows of width words. Streamed stores are for output that
    // will not stay in the caches anyway; rows that are not 16-byte aligned get plain ones.
    void convert(int first, int count, std::uint32_t *out, yuv_rows::Stores stores = yuv_rows::Stores::Cached);
    // At least columns first to end - 1 (whole 32-pixel blocks around them) of row y, or of rows y and y + 1 when
    // count is 2 and y is even, written at their places in rows of width words from out (row y's start). An empty
    // range converts nothing.
    void convertColumns(int y, int count, int first, int end, std::uint32_t *out);

    // The columns a nearest-neighbour sample picks in each of its rows, checked against the frame once, with the
    // byte offsets of their chroma samples.
    struct PickedColumns {
        std::vector<int> luma;
        std::vector<qsizetype> chroma;
        // Where the fastest kernel reads picks out of 16-byte windows of their rows; empty where it cannot (a kernel
        // without byte shuffles, BGRA, rows shorter than a window).
        std::vector<yuv_rows::PickWindow> lumaWindows;
        std::vector<int> lumaEnds;
        std::vector<yuv_rows::PickWindow> chromaWindows;
        std::vector<int> chromaEnds;
    };
    // Throws std::out_of_range for a column outside the frame.
    PickedColumns pickColumns(std::span<const int> columns) const;
    // Room for the pixels of `count` picks, which convertPicks writes in whole groups.
    static std::size_t roomForPicks(std::size_t count);
    // Pixels (y, columns.luma[j]) at out[j], and nothing else of the row. out has roomForPicks of the columns' count
    // words; those past the picks are overwritten with anything.
    void convertPicks(int y, const PickedColumns &columns, std::span<std::uint32_t> out);
    // Asks for the lines of row y and of its chroma row between columns first and end - 1 ahead of their conversion.
    void prefetchRow(int y, int first, int end) const;

private:
    void checkYuv420(const CameraFrame &frame);
    void checkBgra8888(const CameraFrame &frame);
    // Asks for the lines of luma rows y and y + 1 and of their chroma row ahead of their conversion.
    void prefetchYuvRows(int y) const;
    void convertYuvRows(int y, int count, int first, int end, std::uint32_t *out, yuv_rows::Stores stores);
    void convertBgraRow(int y, int first, int end, std::uint32_t *out) const;

    FrameFormatGroup m_format;
    int m_width = 0;
    int m_height = 0;
    const std::uint8_t *m_planes[3] = {};
    int m_lumaRowStride = 0;
    int m_chromaRowStride = 0;
    int m_chromaPixelStride = 0;
    std::vector<std::uint8_t> m_planarChroma; // samples of pixel strides above 2 gathered, u then v
    std::vector<std::uint8_t> m_picked;       // the luma, u and v values of convertPicks' picks
};

} // namespace ekyc
