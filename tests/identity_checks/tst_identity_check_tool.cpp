#include "identity_checks/ai_service/models/model_assets.h"
#include "identity_checks/utils/card_validation_class.h"
#include "identity_checks/utils/image_utils.h"
#include "support/fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace ekyc;

namespace {

struct Run {
    int exitCode;
    QByteArray out;
    QString err;
};

Run runTool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(EKYC_IDENTITY_CHECK_TOOL), arguments);
    if (!tool.waitForFinished(60000))
        return {-1, {}, QStringLiteral("the tool did not finish")};
    return {tool.exitCode(), tool.readAllStandardOutput(), QString::fromUtf8(tool.readAllStandardError())};
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

QString writeImage(const QTemporaryDir &dir, const QString &name, const QImage &image)
{
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

// A noisy picture (so that its scan is long) cut off two thirds into its scan.
QByteArray truncatedJpeg()
{
    QImage picture(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x * 5 + y * 71) % 256));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 90);
    return jpeg.left(jpeg.size() * 2 / 3);
}

} // namespace

// The operator's tool, run as a process on files the test writes.
class IdentityCheckToolTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A model checked against the contract of the one it would replace, told by its file name or by --as.
    void modelAgainstItsContract_data()
    {
        QTest::addColumn<QString>("asset");
        QTest::addColumn<QStringList>("as");
        QTest::addColumn<QString>("replaces");
        QTest::addColumn<bool>("meetsContract");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the document classifier by its name")
            << model_assets::cardLiveness << QStringList{} << "document" << true << "";
        QTest::newRow("the face liveness classifier by its name")
            << model_assets::faceLiveness << QStringList{} << "face-liveness" << true << "";
        QTest::newRow("the detector by its name")
            << model_assets::faceDetection << QStringList{} << "face-detector" << true << "";
        QTest::newRow("a face liveness classifier in the document's place")
            << model_assets::faceLiveness << QStringList{QStringLiteral("--as"), QStringLiteral("document")}
            << "document" << false << "output 0 has shape [1, 5], expected [1, 26]";
        QTest::newRow("the detector in the face liveness classifier's place")
            << model_assets::faceDetection << QStringList{QStringLiteral("--as"), QStringLiteral("face-liveness")}
            << "face-liveness" << false << "output 0 has shape [1, 896, 16]";
    }

    void modelAgainstItsContract()
    {
        QFETCH(QString, asset);
        QFETCH(QStringList, as);
        QFETCH(QString, replaces);
        QFETCH(bool, meetsContract);
        QFETCH(QString, reason);
        const QString file = model_assets::path(model_assets::standInModelDirectory(), asset);
        const Run run = runTool(QStringList{QStringLiteral("model"), file} + as);
        QCOMPARE(run.exitCode, meetsContract ? 0 : 1);
        const auto json = nlohmann::json::parse(run.out.toStdString());
        QCOMPARE(QString::fromStdString(json["replaces"].get<std::string>()), replaces);
        QCOMPARE(json["meetsContract"].get<bool>(), meetsContract);
        if (meetsContract)
            QCOMPARE(json["input"].size(), std::size_t(4));
        else
            QVERIFY2(QString::fromStdString(json["reason"].get<std::string>()).contains(reason),
                     json["reason"].get<std::string>().c_str());
    }

    void modelOfNoKnownPlaceIsRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        const QString file = model_assets::path(model_assets::standInModelDirectory(), model_assets::cardLiveness);
        QTest::newRow("a name the module does not load")
            << QStringList{QStringLiteral("model"), QStringLiteral("/tmp/mine.tflite")} << "say which it replaces";
        QTest::newRow("an unknown --as") << QStringList{QStringLiteral("model"), file, QStringLiteral("--as"),
                                                        QStringLiteral("card")}
                                         << "--as must be document, face-liveness or face-detector";
    }

    void modelOfNoKnownPlaceIsRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        const Run run = runTool(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
    }

    void documentOnTheWrongScreen()
    {
        QTemporaryDir dir;
        const QImage card = fixtures::marked(QSize(200, 120), {int(CardValidationClass::valid_back_CMND)});
        const Run run = runTool({QStringLiteral("document"), writeImage(dir, QStringLiteral("card.png"), card),
                                 QStringLiteral("--side"), QStringLiteral("front")});
        QCOMPARE(run.exitCode, 0);
        const auto json = nlohmann::json::parse(run.out.toStdString());
        QCOMPARE(json["index"].get<int>(), 26);
        QCOMPARE(json["member"].get<std::string>(), std::string("invalid_SIDE"));
        QCOMPARE(json["isValid"].get<bool>(), false);
        QCOMPARE(QString::fromStdString(json["screenMessage"].get<std::string>()),
                 QStringLiteral("Hãy sử dụng đúng mặt giấy tờ tùy thân"));
        QCOMPARE(json["scores"].size(), std::size_t(26));
    }

    void facesAfterSuppression()
    {
        QTemporaryDir dir;
        const QImage picture = fixtures::blobs(QSize(256, 256), {{0, 64, 64, 64}, {160, 128, 64, 64}});
        // Blobs are faces to the stand-in detector only.
        const Run run = runTool({QStringLiteral("faces"), writeImage(dir, QStringLiteral("faces.png"), picture),
                                 QStringLiteral("--models"), model_assets::standInModelDirectory()});
        QCOMPARE(run.exitCode, 0);
        const auto json = nlohmann::json::parse(run.out.toStdString());
        QCOMPARE(json["detections"].size(), std::size_t(2));
        QCOMPARE(json["detections"][0]["landmarks"].size(), std::size_t(6));
        QVERIFY(json["detections"][0]["score"].get<double>() >= json["detections"][1]["score"].get<double>());
    }

    void convertRawFrames_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<quint32>("firstPixel");
        QTest::addColumn<quint32>("lastPixel");
        // 3 x 3: 9 luma bytes, then 2 x 2 U and 2 x 2 V.
        QTest::newRow("yuv420") << "yuv420" << QByteArray(9, char(128)).append(4, char(128)).append(4, char(128))
                                << ImageUtils::yuv2rgb(128, 128, 128) << ImageUtils::yuv2rgb(128, 128, 128);
        QTest::newRow("bgra") << "bgra" << QByteArray("\x10\x20\x30\xff").repeated(9) << 0xFF102030u << 0xFF102030u;
        // 3 x 3: 9 luma bytes, then 2 rows of 2 interleaved chroma pairs; the pixels at opposite corners
        // take the first pair and the last.
        const QByteArray semiPlanar = QByteArray(9, char(100)) + QByteArray("\x10\x20\x30\x40\x50\x60\x70\x80");
        QTest::newRow("nv12") << "nv12" << semiPlanar << ImageUtils::yuv2rgb(100, 0x10, 0x20)
                              << ImageUtils::yuv2rgb(100, 0x70, 0x80);
        QTest::newRow("nv21") << "nv21" << semiPlanar << ImageUtils::yuv2rgb(100, 0x20, 0x10)
                              << ImageUtils::yuv2rgb(100, 0x80, 0x70);
    }

    void convertRawFrames()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, raw);
        QFETCH(quint32, firstPixel);
        QFETCH(quint32, lastPixel);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("frame.png"));
        const Run run = runTool({QStringLiteral("convert"), QStringLiteral("--format"), format,
                                 QStringLiteral("--width"), QStringLiteral("3"), QStringLiteral("--height"),
                                 QStringLiteral("3"), writeFile(dir, QStringLiteral("frame.raw"), raw), out});
        QCOMPARE(run.exitCode, 0);
        const QImage image = ImageUtils::toPixelImage(QImage(out));
        QCOMPARE(image.size(), QSize(3, 3));
        QCOMPARE(reinterpret_cast<const quint32 *>(image.constScanLine(0))[0], firstPixel);
        QCOMPARE(reinterpret_cast<const quint32 *>(image.constScanLine(2))[2], lastPixel);
    }

    void errorsAreExplained_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing picture") << QStringList{"faces", "/nonexistent/picture.png"} << "no such file";
        QTest::newRow("not a picture") << QStringList{"faces", "NOT_AN_IMAGE"} << "cannot read";
        QTest::newRow("a model of another contract")
            << QStringList{"document", "CARD", "--side", "back", "--models", "SWAPPED"} << "output 0 has shape";
        QTest::newRow("raw file of the wrong size")
            << QStringList{"convert", "--format", "yuv420", "--width", "4", "--height", "4", "NOT_AN_IMAGE", "out.png"}
            << "bytes";
        QTest::newRow("semi-planar file of the wrong size")
            << QStringList{"convert", "--format", "nv21", "--width", "4", "--height", "4", "NOT_AN_IMAGE", "out.png"}
            << "a 4 x 4 NV21 frame has 24 bytes, the file 10";
        QTest::newRow("unknown raw format")
            << QStringList{"convert", "--format", "nv16", "--width", "4", "--height", "4", "NOT_AN_IMAGE", "out.png"}
            << "--format must be yuv420, nv12, nv21 or bgra";
        // Sizes past 64-bit arithmetic (BGRA: 4 x (2^31 - 1)^2 bytes), or rows past what a row stride
        // holds, are refused as such; a size that can be counted is counted right.
        const auto huge = [](const char *format, const char *width, const char *height, const char *message) {
            QTest::addRow("%s, %s x %s", format, width, height)
                << QStringList{"convert",  "--format", format,         "--width", width,
                               "--height", height,     "NOT_AN_IMAGE", "out.png"}
                << message;
        };
        huge("bgra", "2147483647", "2147483647", "a 2147483647 x 2147483647 frame is too large");
        huge("bgra", "600000000", "1", "a 600000000 x 1 frame is too large");
        huge("nv12", "2147483647", "1", "a 2147483647 x 1 frame is too large");
        huge("nv21", "2147483647", "2147483647", "a 2147483647 x 2147483647 frame is too large");
        huge("yuv420", "2147483647", "2147483647",
             "a 2147483647 x 2147483647 YUV 4:2:0 frame has 6917529023346114561 bytes, the file 10");
        // Qt fills the missing part with grey and calls the picture read.
        for (const char *command : {"faces", "document"})
            QTest::addRow("%s: truncated JPEG", command)
                << QStringList{command, "TRUNCATED_JPEG", "--side", "front"} << "truncated";
    }

    void errorsAreExplained()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The document model's file replaced by the detector: the tool must refuse its contract.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("models")));
        QFile::copy(model_assets::path(model_assets::defaultModelDirectory(), model_assets::faceDetection),
                    model_assets::path(dir.path(), model_assets::cardLiveness));
        for (QString &argument : arguments) {
            if (argument == QLatin1String("NOT_AN_IMAGE"))
                argument = writeFile(dir, QStringLiteral("text.png"), "plain text");
            else if (argument == QLatin1String("CARD"))
                argument = writeImage(dir, QStringLiteral("card.png"), fixtures::filled(QSize(8, 8), {0, 0, 0}));
            else if (argument == QLatin1String("SWAPPED"))
                argument = dir.path();
            else if (argument == QLatin1String("TRUNCATED_JPEG"))
                argument = writeFile(dir, QStringLiteral("card.jpg"), truncatedJpeg());
        }
        const Run run = runTool(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }

    void wholeJpegIsRead()
    {
        QTemporaryDir dir;
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(fixtures::blobs(QSize(64, 64), {{0, 16, 16, 32}}).save(&buffer, "JPEG", 90));
        const Run run = runTool({QStringLiteral("faces"), writeFile(dir, QStringLiteral("face.jpg"), jpeg)});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(nlohmann::json::parse(run.out.toStdString())["imageWidth"].get<int>(), 64);
    }

    void unknownCommandShowsUsage()
    {
        const Run run = runTool({QStringLiteral("selfie")});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains(QStringLiteral("document IMAGE")));
    }
};

QTEST_GUILESS_MAIN(IdentityCheckToolTest)
#include "tst_identity_check_tool.moc"
