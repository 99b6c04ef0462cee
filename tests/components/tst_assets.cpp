#include "components/fonts.h"

#include <QDir>
#include <QFontInfo>
#include <QImageReader>
#include <QTest>

#include <cstdlib>

using namespace ekyc;

// Every picture the screens name, as the screens name it.
const char *const kImages[] = {
    "bg_liveness_msg.png",
    "camera_temp.png",
    "ic_account.png",
    "ic_arrow_down.png",
    "ic_arrow_right.png",
    "ic_back.png",
    "ic_capture.png",
    "ic_capture_disabled.png",
    "ic_check_success.png",
    "ic_checkbox_checked.png",
    "ic_checkbox_unchecked.png",
    "ic_checked.png",
    "ic_close.png",
    "ic_credit_card.png",
    "ic_home.png",
    "ic_indicator_1_active.png",
    "ic_indicator_2_active.png",
    "ic_indicator_2_inactive.png",
    "ic_indicator_3_active.png",
    "ic_indicator_3_inactive.png",
    "ic_indicator_4_active.png",
    "ic_indicator_4_inactive.png",
    "ic_indicator_5_active.png",
    "ic_indicator_5_inactive.png",
    "ic_indicator_passed.png",
    "ic_liveness_avatar_1.png",
    "ic_person.png",
    "ic_point.png",
    "ic_radio.png",
    "ic_radio_active.png",
    "ic_step_three_cccd.png",
    "ic_success.png",
    "ic_switch_camera.png",
    "ic_x.png",
    "liveness_face_bg.png",
    "liveness_instruction.gif",
    "main_banner_default.png",
    "srk_icon.png",
};

// Pixels of two pictures of the same size whose colours differ by more than the palette's
// rounding can explain, alpha aside.
int strayPixels(const QImage &a, const QImage &b)
{
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    constexpr int kTolerance = 24;
    int stray = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x) {
            const QRgb l = left.pixel(x, y);
            const QRgb r = right.pixel(x, y);
            if (std::abs(qRed(l) - qRed(r)) > kTolerance || std::abs(qGreen(l) - qGreen(r)) > kTolerance ||
                std::abs(qBlue(l) - qBlue(r)) > kTolerance)
                ++stray;
        }
    return stray;
}

class AssetsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerFonts()); }

    void imagesAreBundled_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : kImages)
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void imagesAreBundled()
    {
        QFETCH(QString, name);
        const QString path = QStringLiteral(":/assets/images/") + name;
        QImageReader reader(path);
        QVERIFY2(reader.canRead(), qPrintable(path));
        QVERIFY(!reader.read().isNull());
        if (name.endsWith(u".png")) {
            // The denser variants keep the proportions of the base picture.
            const QSize base = QImageReader(path).size();
            QCOMPARE(QImageReader(path.chopped(4) + QStringLiteral("@2x.png")).size(), base * 2);
            QCOMPARE(QImageReader(path.chopped(4) + QStringLiteral("@3x.png")).size(), base * 3);
        }
    }

    // Qt's own GIF reader (the one AnimatedImage and QMovie use) sees every frame SVG once, in
    // order, at its size, each for 700 ms, looping for ever.
    void livenessInstructionsAreAnimated()
    {
        const QDir sources(QStringLiteral(EKYC_LIVENESS_FRAMES_DIR));
        const QStringList frameFiles = sources.entryList({QStringLiteral("frame_*.svg")}, QDir::Files, QDir::Name);
        QVERIFY(frameFiles.size() > 1);
        QImageReader reader(QStringLiteral(":/assets/images/liveness_instruction.gif"));
        QVERIFY(reader.supportsAnimation());
        QCOMPARE(reader.imageCount(), frameFiles.size());
        QCOMPARE(reader.loopCount(), -1); // Qt's word for a NETSCAPE loop count of 0: for ever
        for (const QString &frameFile : frameFiles) {
            const QImage source(sources.filePath(frameFile));
            QVERIFY2(!source.isNull(), qPrintable(frameFile));
            QImage frame;
            QVERIFY2(reader.read(&frame), qPrintable(frameFile));
            QCOMPARE(frame.size(), source.size());
            QCOMPARE(reader.nextImageDelay(), 700);
            QVERIFY2(strayPixels(frame, source) == 0, qPrintable(frameFile));
        }
        QImage pastTheEnd;
        QVERIFY(!reader.read(&pastTheEnd));
    }

    // Whatever weight or style a text asks for, each design family draws with its own face,
    // never with another Inter weight the machine may have.
    void designFamiliesResolveToTheirFace_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("face");
        QTest::newRow("medium, regular weight") << Fonts::kMediumFamily << 400 << false << "Medium";
        QTest::newRow("medium, bold") << Fonts::kMediumFamily << 700 << false << "Medium";
        QTest::newRow("medium, italic") << Fonts::kMediumFamily << 400 << true << "Medium Italic";
        QTest::newRow("semi-bold") << Fonts::kSemiBoldFamily << 400 << false << "Semi Bold";
        QTest::newRow("semi-bold, bold") << Fonts::kSemiBoldFamily << 700 << false << "Semi Bold";
    }

    void designFamiliesResolveToTheirFace()
    {
        QFETCH(QString, family);
        QFETCH(int, weight);
        QFETCH(bool, italic);
        QFETCH(QString, face);
        QFont font(family);
        font.setWeight(QFont::Weight(weight));
        font.setItalic(italic);
        QCOMPARE(QFontInfo(font).styleName(), face);
    }

    void applicationFontIsTheMediumFamily() { QCOMPARE(QGuiApplication::font().family(), Fonts::kMediumFamily); }
};

QTEST_MAIN(AssetsTest)
#include "tst_assets.moc"
