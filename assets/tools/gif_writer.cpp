/*
 * Builds the whole GIF in memory in two passes over the frames. The first pass counts colours to
 * fix one global palette; the second maps the pixels to palette indices, compresses them frame by
 * frame and appends the result behind each frame's headers. The palette has to be final before the
 * second pass, as the indices and the colour cache shared by the frames refer to positions in it.
 * Each image gets its own code table and bit buffer, so no compression state passes from one frame
 * to the next.
 */
#include "gif_writer.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace {

QList<QRgb> buildPalette(const QList<QImage> &frames)
{
    QHash<QRgb, int> counts;
    for (const QImage &frame : frames)
        for (int y = 0; y < frame.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
            // Alpha is forced to opaque so that pixels differing only in alpha count as one
            // colour. encodeGif applies the same mask before its lookup, which lets palette
            // colours match exactly.
            for (int x = 0; x < frame.width(); ++x)
                ++counts[line[x] | 0xFF000000u];
        }
    QList<std::pair<int, QRgb>> byCount;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byCount.append({it.value(), it.key()});
    // Colours with equal counts come in no fixed order, so which of them make the cut at 256 can
    // vary.
    std::sort(byCount.begin(), byCount.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<QRgb> palette;
    for (qsizetype i = 0; i < std::min<qsizetype>(256, byCount.size()); ++i)
        palette.append(byCount[i].second);
    // The header declares a table of 256 entries, so a shorter palette is padded to keep the bytes
    // after it in place.
    while (palette.size() < 256)
        palette.append(qRgb(0, 0, 0));
    return palette;
}

// The cache is valid for one palette only, since it stores positions in it.
quint8 nearest(const QList<QRgb> &palette, QRgb colour, QHash<QRgb, quint8> &cache)
{
    if (auto it = cache.constFind(colour); it != cache.cend())
        return it.value();
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const int dr = qRed(palette[i]) - qRed(colour);
        const int dg = qGreen(palette[i]) - qGreen(colour);
        const int db = qBlue(palette[i]) - qBlue(colour);
        const int distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the earlier entry on a tie, which is the more frequent
        // colour.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    cache.insert(colour, quint8(best));
    return quint8(best);
}

// Variable-width LZW codes, least significant bit first, packed into sub-blocks of at most
// 255 bytes, as GIF image data requires.
class CodeWriter {
public:
    void write(int code, int width)
    {
        // At most 7 bits are left over from the previous call, so a 12-bit code fits easily.
        // Writing 256 in 9 bits to an empty buffer emits byte 0 and keeps a single 1 bit.
        m_accumulator |= quint32(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_bytes.append(char(m_accumulator & 0xFF));
            m_accumulator >>= 8;
            m_bits -= 8;
        }
    }

    QByteArray finish()
    {
        if (m_bits > 0)
            m_bytes.append(char(m_accumulator & 0xFF));
        QByteArray blocks;
        // 300 bytes become a block of 255 and one of 45, each led by its length; the zero length
        // after them ends the data.
        for (qsizetype at = 0; at < m_bytes.size(); at += 255) {
            const QByteArray block = m_bytes.mid(at, 255);
            blocks.append(char(block.size()));
            blocks.append(block);
        }
        blocks.append('\0');
        return blocks;
    }

private:
    QByteArray m_bytes;
    quint32 m_accumulator = 0;
    int m_bits = 0;
};

// Needs at least one index. The input 5, 5, 5 gives the codes 256, 5, 258, 257: the first pair is
// stored as 258 and the rest is sent as that code.
QByteArray lzw(const QByteArray &indices)
{
    constexpr int kMinimumCodeSize = 8;
    constexpr int kClear = 1 << kMinimumCodeSize;
    constexpr int kEnd = kClear + 1;
    constexpr int kMaxCode = 4095;
    CodeWriter out;
    QHash<quint32, int> table; // (prefix code << 8 | next index) -> code
    int nextCode = kEnd + 1;
    int width = kMinimumCodeSize + 1;
    out.write(kClear, width);
    int prefix = quint8(indices.at(0));
    for (qsizetype i = 1; i < indices.size(); ++i) {
        const int index = quint8(indices.at(i));
        const quint32 key = quint32(prefix) << 8 | quint32(index);
        if (auto it = table.constFind(key); it != table.cend()) {
            prefix = it.value();
            continue;
        }
        out.write(prefix, width);
        if (nextCode <= kMaxCode) {
            table.insert(key, nextCode);
            // The decoder widens its codes once it has assigned the first code of the next width.
            if (nextCode == (1 << width) && width < 12)
                ++width;
            ++nextCode;
        } else {
            // The table is full at 4095, so the clear code still goes out in the old width before
            // both sides start again at 9 bits.
            out.write(kClear, width);
            table.clear();
            nextCode = kEnd + 1;
            width = kMinimumCodeSize + 1;
        }
        // The index that broke the match is not yet written; it starts the next sequence, also
        // after a clear.
        prefix = index;
    }
    out.write(prefix, width);
    out.write(kEnd, width);
    QByteArray data(1, char(kMinimumCodeSize));
    data.append(out.finish());
    return data;
}

void appendShort(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

} // namespace

// Needs at least one frame, and the first one's size governs how all are read.
QByteArray encodeGif(const QList<QImage> &frames, int frameDelayMs)
{
    const QSize size = frames.first().size();
    QList<QImage> argbFrames;
    for (const QImage &frame : frames)
        argbFrames.append(frame.convertToFormat(QImage::Format_ARGB32));
    const QList<QRgb> palette = buildPalette(argbFrames);

    QByteArray gif("GIF89a");
    appendShort(gif, size.width());
    appendShort(gif, size.height());
    gif.append(char(0xF7)); // global colour table of 256 entries, 8 bits per primary
    gif.append('\0');       // background colour index
    gif.append('\0');       // square pixels
    for (QRgb colour : palette) {
        gif.append(char(qRed(colour)));
        gif.append(char(qGreen(colour)));
        gif.append(char(qBlue(colour)));
    }
    // Loop for ever.
    gif.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);

    QHash<QRgb, quint8> cache;
    for (const QImage &frame : argbFrames) {
        gif.append("\x21\xF9\x04\x00", 4); // graphic control: no transparency, no disposal
        // The delay is stored in hundredths of a second, rounded down: 45 ms becomes 4.
        appendShort(gif, frameDelayMs / 10);
        gif.append('\0');
        gif.append('\0');
        gif.append(',');
        appendShort(gif, 0);
        appendShort(gif, 0);
        appendShort(gif, size.width());
        appendShort(gif, size.height());
        gif.append('\0'); // no local colour table, not interlaced
        QByteArray indices;
        indices.reserve(qsizetype(size.width()) * size.height());
        for (int y = 0; y < size.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
            for (int x = 0; x < size.width(); ++x)
                indices.append(char(nearest(palette, line[x] | 0xFF000000u, cache)));
        }
        gif.append(lzw(indices));
    }
    gif.append(';');
    return gif;
}
