#include "identity_checks/utils/upright_bands.h"

#include "identity_checks/utils/image_utils.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace ekyc {

namespace {

// Sixteen rows: a sideways turn then writes 16 pixels, a whole cache line, of every crop row per band, and the band
// (80 KiB at 1280 pixels a row) stays in the second-level cache with the crop's lines and the samples.
constexpr int bandRows = 16;

// Where the picks of one sample come from. Pixel (x, y) of the upright image is source pixel
// origin + x * dx + y * dy; a sample's column X picks upright column rect.x + X * rect.width / size.width, and
// likewise for rows, so a pick's source offset is origin + columnPart[X] + rowPart[Y]. A sideways turn takes
// each source row to an upright column, so the source row of a pick follows its column; otherwise its row.
class SampleMap {
public:
    SampleMap(const UprightSample &sample, const QuarterTurn &turn, int sourceWidth)
        : m_picks(sample.pixels.data()), m_turn(turn), m_sideways(turn.degrees == 90 || turn.degrees == 270)
    {
        const QRect upright(QPoint(0, 0), turn.size);
        if (sample.size.isEmpty() || sample.rect.isEmpty() || !upright.contains(sample.rect))
            throw std::invalid_argument("a sample needs pixels of the upright image and a size");
        if (sample.pixels.size() != std::size_t(sample.size.width()) * std::size_t(sample.size.height()))
            throw std::invalid_argument("the sample has room for other than its size's pixels");
        const QRect &rect = sample.rect;
        for (int x = 0; x < sample.size.width(); ++x)
            m_columnParts.push_back((rect.x() + qsizetype(x) * rect.width() / sample.size.width()) * turn.dx);
        for (int y = 0; y < sample.size.height(); ++y)
            m_rowParts.push_back((rect.y() + qsizetype(y) * rect.height() / sample.size.height()) * turn.dy);
        // A turn moves rows and columns whole: the source row of a pick follows one of its coordinates, the source
        // column the other.
        const std::vector<qsizetype> &rowSide = m_sideways ? m_columnParts : m_rowParts;
        const std::vector<qsizetype> &columnSide = m_sideways ? m_rowParts : m_columnParts;
        for (const qsizetype part : rowSide)
            m_sourceRows.push_back(int((turn.origin + part + columnSide.front()) / sourceWidth));
        const qsizetype firstRowStart = qsizetype(m_sourceRows.front()) * sourceWidth;
        for (const qsizetype part : columnSide)
            m_sourceColumns.push_back(int(turn.origin + rowSide.front() + part - firstRowStart));
    }

    const std::vector<int> &sourceRows() const { return m_sourceRows; }

    // The picks whose source rows are rows first to first + count - 1, held in band. Source rows fall in order
    // along the sample's columns (sideways) or rows, so a band's picks are those of a run of them.
    void take(const std::uint32_t *band, int first, int count, int sourceWidth) const
    {
        const auto inBand = [&](int row) { return row >= first && row < first + count; };
        const auto begin = std::find_if(m_sourceRows.begin(), m_sourceRows.end(), inBand);
        const auto end = std::find_if_not(begin, m_sourceRows.end(), inBand);
        if (begin == end)
            return;
        const std::size_t from = std::size_t(begin - m_sourceRows.begin());
        const std::size_t to = std::size_t(end - m_sourceRows.begin());
        const qsizetype bandStart = qsizetype(first) * sourceWidth;
        const std::size_t width = m_columnParts.size();
        std::uint32_t *picks = m_picks;
        if (m_sideways) {
            // Row by row of the sample, so each row's few picks of this band are written together.
            for (std::size_t y = 0; y < m_rowParts.size(); ++y) {
                const qsizetype rowPart = m_turn.origin + m_rowParts[y] - bandStart; // a column of the band
                for (std::size_t x = from; x < to; ++x)
                    picks[y * width + x] = band[rowPart + m_columnParts[x]];
            }
            return;
        }
        for (std::size_t y = from; y < to; ++y) {
            const std::uint32_t *row = band + (m_turn.origin + m_rowParts[y] - bandStart);
            for (std::size_t x = 0; x < width; ++x)
                picks[y * width + x] = row[m_columnParts[x]];
        }
    }

    // Converts only the picked pixels, a few source rows at a time into a buffer that stays in the first-level
    // cache, and turns them into the sample's rows.
    void pickFrom(FrameRows &rows) const
    {
        constexpr std::size_t group = 16;
        const FrameRows::PickedColumns columns = rows.pickColumns(m_sourceColumns);
        const auto [first, last] = std::minmax_element(m_sourceColumns.begin(), m_sourceColumns.end());
        const std::size_t room = FrameRows::roomForPicks(m_sourceColumns.size());
        const auto converted = std::make_unique_for_overwrite<std::uint32_t[]>(group * room);
        const int width = int(m_columnParts.size());
        const int count = int(m_sourceRows.size());
        // A row's picks are scattered over its lines: asked for two rows ahead, they have come when they are read.
        constexpr int ahead = 2;
        for (int r = 0; r < std::min(ahead, count); ++r)
            rows.prefetchRow(m_sourceRows[std::size_t(r)], *first, *last + 1);
        for (int top = 0; top < count; top += int(group)) {
            const int rowsHere = std::min(int(group), count - top);
            for (int r = 0; r < rowsHere; ++r) {
                if (top + r + ahead < count)
                    rows.prefetchRow(m_sourceRows[std::size_t(top + r + ahead)], *first, *last + 1);
                rows.convertPicks(m_sourceRows[std::size_t(top + r)], columns,
                                  {converted.get() + std::size_t(r) * room, room});
            }
            // Sideways, each source row is a column of the sample: converted[r][j] is sample pixel (top + r, j).
            if (m_sideways)
                turnPixels(converted.get(), qsizetype(room), 1, QSize(rowsHere, int(m_sourceColumns.size())),
                           m_picks + top, width);
            else
                turnPixels(converted.get(), 1, qsizetype(room), QSize(width, rowsHere),
                           m_picks + qsizetype(top) * width, width);
        }
    }

private:
    std::uint32_t *m_picks;
    QuarterTurn m_turn;
    bool m_sideways;
    std::vector<qsizetype> m_columnParts;
    std::vector<qsizetype> m_rowParts;
    std::vector<int> m_sourceRows;    // per column when sideways, else per row
    std::vector<int> m_sourceColumns; // per row when sideways, else per column
};

// The rectangle of the upright image that source rows first to first + count - 1 become.
QRect uprightOfRows(const QuarterTurn &turn, QSize source, int first, int count)
{
    switch (turn.degrees) {
    case 90:
        return {source.height() - first - count, 0, count, turn.size.height()};
    case 180:
        return {0, source.height() - first - count, turn.size.width(), count};
    case 270:
        return {first, 0, count, turn.size.height()};
    default:
        return {0, first, turn.size.width(), count};
    }
}

// The source rows under an upright rectangle.
std::pair<int, int> rowsUnder(const QuarterTurn &turn, QSize source, QRect upright)
{
    switch (turn.degrees) {
    case 90:
        return {source.height() - 1 - upright.right(), source.height() - 1 - upright.left()};
    case 180:
        return {source.height() - 1 - upright.bottom(), source.height() - 1 - upright.top()};
    case 270:
        return {upright.left(), upright.right()};
    default:
        return {upright.top(), upright.bottom()};
    }
}

// The source columns under an upright rectangle, as [first, end).
std::pair<int, int> columnsUnder(const QuarterTurn &turn, QSize source, QRect upright)
{
    switch (turn.degrees) {
    case 90:
        return {upright.top(), upright.bottom() + 1};
    case 180:
        return {source.width() - 1 - upright.right(), source.width() - upright.left()};
    case 270:
        return {source.width() - 1 - upright.bottom(), source.width() - upright.top()};
    default:
        return {upright.left(), upright.right() + 1};
    }
}

// The columns a source row is needed for, as [first, end); empty until something needs the row.
struct Need {
    int first = std::numeric_limits<int>::max();
    int end = 0;

    void add(std::pair<int, int> columns)
    {
        first = std::min(first, columns.first);
        end = std::max(end, columns.second);
    }
    bool empty() const { return first >= end; }
};

// Converts what two rows of a chroma row need (one row at the frame's end): the columns both need together, so
// that their chroma offsets are made once, and what only one of them needs on its own.
void convertNeeded(FrameRows &rows, int y, const Need &upper, const Need &lower, std::uint32_t *out, int width)
{
    const Need both{std::max(upper.first, lower.first), std::min(upper.end, lower.end)};
    if (both.empty()) {
        rows.convertColumns(y, 1, upper.first, upper.end, out);
        rows.convertColumns(y + 1, 1, lower.first, lower.end, out + width);
        return;
    }
    rows.convertColumns(y, 2, both.first, both.end, out);
    for (int r = 0; r < 2; ++r) {
        const Need &own = r == 0 ? upper : lower;
        rows.convertColumns(y + r, 1, own.first, both.first, out + r * width);
        rows.convertColumns(y + r, 1, both.end, own.end, out + r * width);
    }
}

// The crop's pixels and the samples in one pass down the frame.
void passDown(FrameRows &rows, const QuarterTurn &turn, const QRect &cut, std::uint32_t *cropPixels,
              std::span<const UprightSample> samples)
{
    const QSize source = rows.size();
    // Each source row is converted only where the crop or a sample takes pixels from it.
    std::vector<Need> needs(std::size_t(source.height()));
    const auto [cropFirst, cropLast] = rowsUnder(turn, source, cut);
    for (int y = cropFirst; y <= cropLast; ++y)
        needs[std::size_t(y)].add(columnsUnder(turn, source, cut));
    std::vector<SampleMap> maps;
    maps.reserve(samples.size());
    for (const UprightSample &sample : samples) {
        maps.emplace_back(sample, turn, source.width());
        for (const int y : maps.back().sourceRows())
            needs[std::size_t(y)].add(columnsUnder(turn, source, sample.rect));
    }
    const auto needed = [](const Need &need) { return !need.empty(); };
    const int first = int(std::find_if(needs.begin(), needs.end(), needed) - needs.begin());
    const int last = int(std::find_if(needs.rbegin(), needs.rend(), needed).base() - needs.begin()) - 1;

    // Each band's pixels are converted before anything reads them, so the buffer is not zero-filled first.
    const auto bandPixels =
        std::make_unique_for_overwrite<std::uint32_t[]>(std::size_t(bandRows) * std::size_t(source.width()));
    std::uint32_t *band = bandPixels.get();
    // Bands start on even rows, so that the two rows of a chroma row are converted together.
    for (int top = first - first % 2; top <= last; top += bandRows) {
        const int count = std::min(bandRows, source.height() - top);
        for (int y = top; y < top + count; y += 2)
            convertNeeded(rows, y, needs[std::size_t(y)], y + 1 < top + count ? needs[std::size_t(y) + 1] : Need{},
                          band + qsizetype(y - top) * source.width(), source.width());
        const QRect part = uprightOfRows(turn, source, top, count) & cut;
        if (!part.isEmpty()) {
            const qsizetype at =
                turn.origin + part.x() * turn.dx + part.y() * turn.dy - qsizetype(top) * source.width();
            turnPixels(band + at, turn.dx, turn.dy, part.size(),
                       cropPixels + qsizetype(part.y() - cut.y()) * cut.width() + (part.x() - cut.x()), cut.width());
        }
        for (const SampleMap &map : maps)
            map.take(band, top, count, source.width());
    }
}

} // namespace

QImage cropAndSampleUpright(FrameRows &rows, int clockwiseDegrees, QRect cut, std::span<const UprightSample> samples)
{
    ImagePool once(1);
    return cropAndSampleUpright(rows, clockwiseDegrees, cut, samples, once);
}

QImage cropAndSampleUpright(FrameRows &rows, int clockwiseDegrees, QRect cut, std::span<const UprightSample> samples,
                            ImagePool &pool)
{
    const QuarterTurn turn = quarterTurn(rows.size(), clockwiseDegrees);
    if (cut.isEmpty() || !QRect(QPoint(0, 0), turn.size).contains(cut))
        throw std::invalid_argument("the cut needs pixels of the upright image");
    QImage &crop = pool.take(cut.size());
    passDown(rows, turn, cut, reinterpret_cast<std::uint32_t *>(crop.bits()), samples);
    return crop;
}

void sampleUpright(FrameRows &rows, int clockwiseDegrees, std::span<const UprightSample> samples)
{
    const QuarterTurn turn = quarterTurn(rows.size(), clockwiseDegrees);
    std::vector<SampleMap> maps;
    maps.reserve(samples.size());
    for (const UprightSample &sample : samples)
        maps.emplace_back(sample, turn, rows.size().width());
    for (const SampleMap &map : maps)
        map.pickFrom(rows);
}

} // namespace ekyc
