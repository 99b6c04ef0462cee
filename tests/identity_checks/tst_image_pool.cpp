#include "identity_checks/utils/image_pool.h"
#include "identity_checks/utils/image_utils.h"

#include <QTest>

#include <algorithm>
#include <vector>

using namespace ekyc;

namespace {

// Takes an image of the size and fills it with one value, as a frame's conversion writes every pixel; returns the
// copy handed on. Writing into an image someone else still holds would not touch theirs (QImage copies it first),
// but that copy is the very allocation the pool is there to save: inPlace says whether the pixels were written
// where take() had them.
QImage takeFilled(ImagePool &pool, QSize size, quint32 value, bool *inPlace = nullptr)
{
    QImage &image = pool.take(size);
    const uchar *taken = image.constBits();
    auto *words = reinterpret_cast<quint32 *>(image.bits());
    if (inPlace)
        *inPlace = image.constBits() == taken;
    std::fill(words, words + qsizetype(size.width()) * size.height(), value);
    return image;
}

bool allPixelsAre(const QImage &image, quint32 value)
{
    const auto *words = reinterpret_cast<const quint32 *>(image.constBits());
    return std::all_of(words, words + qsizetype(image.width()) * image.height(),
                       [value](quint32 word) { return word == value; });
}

} // namespace

class ImagePoolTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // However many pictures are still held (shown, uploading), the next frames never write into them, and write in
    // place, into memory nobody else holds.
    void heldPicturesAreNeverWrittenOver_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("held");
        QTest::newRow("one held of three") << 3 << 1;
        QTest::newRow("every slot held") << 3 << 3;
        QTest::newRow("more held than the pool keeps") << 2 << 5;
    }

    void heldPicturesAreNeverWrittenOver()
    {
        QFETCH(int, capacity);
        QFETCH(int, held);
        ImagePool pool{std::size_t(capacity)};
        std::vector<QImage> holders;
        for (int i = 0; i < held; ++i)
            holders.push_back(takeFilled(pool, {33, 7}, quint32(i)));
        for (int frame = 0; frame < 2 * capacity; ++frame) {
            bool inPlace = false;
            QVERIFY(allPixelsAre(takeFilled(pool, {33, 7}, 0xDEADBEEFu, &inPlace), 0xDEADBEEFu));
            QVERIFY(inPlace);
        }
        for (int i = 0; i < held; ++i) {
            QVERIFY2(allPixelsAre(holders[std::size_t(i)], quint32(i)), qPrintable(QString::number(i)));
            QCOMPARE(holders[std::size_t(i)].size(), QSize(33, 7));
        }
    }

    // The point of the pool: once a picture's copies are gone, its memory serves the next frame.
    void releasedMemoryIsTakenAgain()
    {
        ImagePool pool(2);
        const uchar *first = takeFilled(pool, {64, 48}, 1).constBits();
        QCOMPARE(takeFilled(pool, {64, 48}, 2).constBits(), first);
        QCOMPARE(pool.take({64, 48}).format(), ImageUtils::pixelFormat);
    }

    void aNewSizeGetsAnImageOfThatSize_data()
    {
        QTest::addColumn<QSize>("next");
        QTest::newRow("wider") << QSize(65, 48);
        QTest::newRow("fewer rows") << QSize(64, 47);
        QTest::newRow("turned") << QSize(48, 64);
    }

    void aNewSizeGetsAnImageOfThatSize()
    {
        QFETCH(QSize, next);
        ImagePool pool(1);
        takeFilled(pool, {64, 48}, 1);
        const QImage image = takeFilled(pool, next, 2);
        QCOMPARE(image.size(), next);
        QVERIFY(allPixelsAre(image, 2));
    }

    void sizeQImageRefusesIsAFrameError()
    {
        ImagePool pool(1);
        QVERIFY_THROWS_EXCEPTION(FrameError, pool.take({1 << 26, 1}));
        QVERIFY_THROWS_EXCEPTION(FrameError, pool.take({0, 5}));
    }
};

QTEST_GUILESS_MAIN(ImagePoolTest)
#include "tst_image_pool.moc"
