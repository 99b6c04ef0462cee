#include "ekyc/module_settings.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace ekyc;

class ModuleSettingsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultsNeedNoConfiguration()
    {
        const auto result = ModuleSettingsLoader::load({}, QProcessEnvironment());
        QVERIFY(result.settings);
        QVERIFY(result.settings->baseUrl.endsWith(u'/'));
        QVERIFY(!result.settings->developmentBuild);
        // A service that never answers must not keep the customer waiting for good.
        QCOMPARE(result.settings->requestTimeoutMs, 30000);
        QCOMPARE(result.settings->requestDeadlineMs, 60000);
        // Far above the largest real answer (tens of KB), far below what would strain a phone.
        QVERIFY(result.settings->maxAnswerBytes >= 1024 * 1024);
        QVERIFY(result.settings->maxAnswerBytes <= 16 * 1024 * 1024);
        QVERIFY(result.settings->tlsPins.isEmpty());
        QVERIFY(result.settings->tlsCaFile.isEmpty());
        // A partner key is 49 letters, digits and underscores.
        QCOMPARE(result.settings->partnerKey.size(), 49);
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9_]+$")).match(result.settings->partnerKey).hasMatch());
    }

    void laterSourcesWin()
    {
        QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("ekyc.ini"));
        {
            QSettings file(config, QSettings::IniFormat);
            file.setValue(QStringLiteral("base-url"), QStringLiteral("https://file.example/api/"));
            file.setValue(QStringLiteral("partner-key"), QStringLiteral("FROM_FILE"));
            file.setValue(QStringLiteral("development-build"), QStringLiteral("true"));
        }
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("EKYC_CONFIG"), config);
        environment.insert(QStringLiteral("EKYC_PARTNER_KEY"), QStringLiteral("FROM_ENV"));
        environment.insert(QStringLiteral("EKYC_PLATFORM"), QStringLiteral("ios"));

        const auto result = ModuleSettingsLoader::load({QStringLiteral("--platform=android")}, environment);
        QVERIFY2(result.settings, qPrintable(result.error));
        QCOMPARE(result.settings->baseUrl, QStringLiteral("https://file.example/api/"));
        QCOMPARE(result.settings->partnerKey, QStringLiteral("FROM_ENV"));
        QVERIFY(result.settings->developmentBuild);
        QCOMPARE(result.settings->platform, Platform::Android);
    }

    void cameraChoice_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<ModuleSettings::CameraChoice>("choice");
        QTest::newRow("auto") << "auto" << ModuleSettings::CameraChoice::Auto;
        QTest::newRow("device") << "device" << ModuleSettings::CameraChoice::Device;
        QTest::newRow("virtual, any case") << "Virtual" << ModuleSettings::CameraChoice::Virtual;
    }

    void cameraChoice()
    {
        QFETCH(QString, value);
        QFETCH(ModuleSettings::CameraChoice, choice);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("EKYC_CAMERA"), value);
        environment.insert(QStringLiteral("EKYC_VIRTUAL_CAMERA_FOOTAGE_1"), QStringLiteral("/footage/face.mp4"));
        const auto result = ModuleSettingsLoader::load({QStringLiteral("--virtual-camera-layout=i420")}, environment);
        QVERIFY2(result.settings, qPrintable(result.error));
        QCOMPARE(result.settings->camera, choice);
        QCOMPARE(result.settings->virtualCamera.footage1, QStringLiteral("/footage/face.mp4"));
        QCOMPARE(result.settings->virtualCamera.layout, QStringLiteral("i420"));
        QVERIFY(result.settings->virtualCamera.footage0.isEmpty());
    }

    void baseUrlAlwaysEndsWithSlash()
    {
        const auto result = ModuleSettingsLoader::load({QStringLiteral("--base-url=http://127.0.0.1:9000")}, {});
        QVERIFY(result.settings);
        QCOMPARE(result.settings->baseUrl, QStringLiteral("http://127.0.0.1:9000/"));
    }

    void badValuesAreRefusedClearly_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("not a URL") << "--base-url=::nope"
                                   << "base-url";
        QTest::newRow("ftp base") << "--base-url=ftp://files.example/"
                                  << "base-url";
        QTest::newRow("empty partner key") << "--partner-key="
                                           << "partner-key";
        QTest::newRow("unknown platform") << "--platform=symbian"
                                          << "platform";
        QTest::newRow("unknown camera") << "--camera=webcam"
                                        << "camera";
        QTest::newRow("not a flag value") << "--development-build=perhaps"
                                          << "development-build";
        QTest::newRow("missing config") << "--config=/no/such/ekyc.ini"
                                        << "config";
        QTest::newRow("orientation not a quarter turn") << "--camera-sensor-orientation=45"
                                                        << "camera-sensor-orientation";
        QTest::newRow("orientation of a whole turn") << "--camera-sensor-orientation=360"
                                                     << "camera-sensor-orientation";
        QTest::newRow("orientation below zero") << "--camera-sensor-orientation=-90"
                                                << "camera-sensor-orientation";
        QTest::newRow("orientation not a number") << "--camera-sensor-orientation=left"
                                                  << "camera-sensor-orientation";
        QTest::newRow("front orientation not a quarter turn") << "--camera-sensor-orientation-front=45"
                                                              << "camera-sensor-orientation-front";
        QTest::newRow("back orientation of a whole turn") << "--camera-sensor-orientation-back=360"
                                                          << "camera-sensor-orientation-back";
        // Zero would mean no time-out at all.
        QTest::newRow("no request time-out") << "--request-timeout-ms=0"
                                             << "request-timeout-ms";
        QTest::newRow("request time-out not a number") << "--request-timeout-ms=soon"
                                                       << "request-timeout-ms";
        QTest::newRow("no deadline") << "--request-deadline-ms=0"
                                     << "request-deadline-ms";
        QTest::newRow("deadline past an int") << "--request-deadline-ms=4294967296"
                                              << "request-deadline-ms";
        QTest::newRow("no answer allowed") << "--max-answer-bytes=0"
                                           << "max-answer-bytes";
        QTest::newRow("answer bound not a number") << "--max-answer-bytes=4MB"
                                                   << "max-answer-bytes";
        QTest::newRow("a pin without its digest's name") << "--tls-pins=PDLacTbV/tRH6plaTHgAX07K3t7IsWf65pL3ALhOFks="
                                                         << "tls-pins";
        QTest::newRow("an empty pin list") << "--tls-pins="
                                           << "tls-pins";
        QTest::newRow("a CA file that is not there") << "--tls-ca-file=/no/such/ca.pem"
                                                     << "tls-ca-file";
        QTest::newRow("a CA file without certificates")
            << "--tls-ca-file=" + QFINDTESTDATA("tst_module_settings.cpp") << "tls-ca-file";
        // The token and the customer's identity would cross the network readable.
        QTest::newRow("plain HTTP to another host") << "--base-url=http://onboarding.bank.example/"
                                                    << "https://";
        QTest::newRow("plain HTTP to a private address") << "--base-url=http://10.0.0.5:8765/"
                                                         << "https://";
    }

    void badValuesAreRefusedClearly()
    {
        QFETCH(QString, argument);
        QFETCH(QString, mentions);
        const auto result = ModuleSettingsLoader::load({argument}, {});
        QVERIFY(!result.settings);
        QVERIFY2(result.error.contains(mentions), qPrintable(result.error));
    }

    void cameraSensorOrientationIsAQuarterTurn_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<int>("degrees");
        QTest::newRow("upright unless told") << QStringList() << QString() << 0;
        QTest::newRow("from the environment") << QStringList() << "90" << 90;
        QTest::newRow("the flag over the environment")
            << QStringList{QStringLiteral("--camera-sensor-orientation=270")} << "90" << 270;
        QTest::newRow("told upright") << QStringList{QStringLiteral("--camera-sensor-orientation=0")} << "180" << 0;
    }

    void cameraSensorOrientationIsAQuarterTurn()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(int, degrees);
        QProcessEnvironment variables;
        if (!environment.isEmpty())
            variables.insert(QStringLiteral("EKYC_CAMERA_SENSOR_ORIENTATION"), environment);
        const auto result = ModuleSettingsLoader::load(arguments, variables);
        QVERIFY2(result.settings, qPrintable(result.error));
        QCOMPARE(result.settings->cameraSensorOrientationFront, degrees);
        QCOMPARE(result.settings->cameraSensorOrientationBack, degrees);
    }

    // A phone's two sensors are turned differently; the setting for both is the base each camera's own refines.
    void eachCameraHasItsOwnSensorOrientation_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<int>("front");
        QTest::addColumn<int>("back");
        QTest::newRow("a phone's pair") << QStringList{QStringLiteral("--camera-sensor-orientation-front=270"),
                                                       QStringLiteral("--camera-sensor-orientation-back=90")}
                                        << QString() << 270 << 90;
        QTest::newRow("one camera told, the other left upright")
            << QStringList{QStringLiteral("--camera-sensor-orientation-back=90")} << QString() << 0 << 90;
        QTest::newRow("both, then the front's own")
            << QStringList{QStringLiteral("--camera-sensor-orientation=90"),
                           QStringLiteral("--camera-sensor-orientation-front=270")}
            << QString() << 270 << 90;
        QTest::newRow("the front's own in the environment over both there")
            << QStringList() << QStringLiteral("CAMERA_SENSOR_ORIENTATION=180,CAMERA_SENSOR_ORIENTATION_FRONT=270")
            << 270 << 180;
    }

    void eachCameraHasItsOwnSensorOrientation()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(int, front);
        QFETCH(int, back);
        QProcessEnvironment variables;
        for (const QString &assignment : environment.split(u',', Qt::SkipEmptyParts))
            variables.insert(QStringLiteral("EKYC_") + assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
        const auto result = ModuleSettingsLoader::load(arguments, variables);
        QVERIFY2(result.settings, qPrintable(result.error));
        QCOMPARE(result.settings->cameraSensorOrientationFront, front);
        QCOMPARE(result.settings->cameraSensorOrientationBack, back);
    }

    void plainHttpOnlyToThisMachine_data()
    {
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("127.0.0.1") << "http://127.0.0.1:8765/" << true;
        QTest::newRow("elsewhere in 127/8") << "http://127.0.0.2:8765/" << true;
        QTest::newRow("localhost") << "http://localhost:8765/" << true;
        QTest::newRow("::1") << "http://[::1]:8765/" << true;
        QTest::newRow("a name that starts like localhost") << "http://localhost.bank.example/" << false;
        QTest::newRow("https anywhere") << "https://onboarding.bank.example/" << true;
    }

    // Whichever source gives the base URL: here the environment, under the flags' defaults.
    void plainHttpOnlyToThisMachine()
    {
        QFETCH(QString, baseUrl);
        QFETCH(bool, accepted);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("EKYC_BASE_URL"), baseUrl);
        const auto result = ModuleSettingsLoader::load({}, environment);
        QCOMPARE(result.settings.has_value(), accepted);
        if (!accepted)
            QVERIFY2(result.error.contains(baseUrl) && result.error.contains(u"https://"), qPrintable(result.error));
    }

    void transportBoundsAndTlsFromEachSource()
    {
        QTemporaryDir dir;
        const QString caFile = dir.filePath(QStringLiteral("ca.pem"));
        {
            QFile file(caFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("-----BEGIN CERTIFICATE-----\n"
                       "MIIBZzCCAQ2gAwIBAgIBATAKBggqhkjOPQQDAjAUMRIwEAYDVQQDDAlsb2NhbGhv\n"
                       "c3QwIBcNMDAwMTAxMDAwMDAwWhgPMjA5OTEyMzEwMDAwMDBaMBQxEjAQBgNVBAMM\n"
                       "CWxvY2FsaG9zdDBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABDzoQ2NzvzuW8YRr\n"
                       "DAI0Gvbg3I9Espar2ZKc33+RXh56VrMGpFdEBp2ufLwwQxWLXrnApFdBfV3OG8oL\n"
                       "l0eqLeujTjBMMA8GA1UdEwEB/wQFMAMBAf8wGgYDVR0RBBMwEYcEfwAAAYIJbG9j\n"
                       "YWxob3N0MB0GA1UdDgQWBBRsL34CllyZJ8A8T+EFdp/IeOMjXjAKBggqhkjOPQQD\n"
                       "AgNIADBFAiEAy3c4dT1vEm53B/kkaqpYSK/88cHaRRFhVGZy4L0LR2sCIBKhdZqy\n"
                       "YNUqmxzLWrY5uk7gMNs/RPyPIx8tvmpWzEEr\n"
                       "-----END CERTIFICATE-----\n");
        }
        const QString config = dir.filePath(QStringLiteral("ekyc.ini"));
        {
            QSettings file(config, QSettings::IniFormat);
            file.setValue(QStringLiteral("max-answer-bytes"), QStringLiteral("2097152"));
        }
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("EKYC_CONFIG"), config);
        environment.insert(QStringLiteral("EKYC_BASE_URL"), QStringLiteral("https://127.0.0.1:8443/"));
        environment.insert(QStringLiteral("EKYC_REQUEST_DEADLINE_MS"), QStringLiteral("15000"));
        environment.insert(QStringLiteral("EKYC_TLS_PINS"),
                           QStringLiteral("sha256/AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="));
        environment.insert(QStringLiteral("EKYC_TLS_CA_FILE"), caFile);
        const auto result = ModuleSettingsLoader::load(
            {QStringLiteral("--tls-pins=sha256/PDLacTbV/tRH6plaTHgAX07K3t7IsWf65pL3ALhOFks=, "
                            "sha256/xXXi/ARCRBzEqSQtctU/g4rj58S7UkYhe55xPKVZ+ks=")},
            environment);
        QVERIFY2(result.settings, qPrintable(result.error));
        QCOMPARE(result.settings->maxAnswerBytes, 2097152);
        QCOMPARE(result.settings->requestDeadlineMs, 15000);
        QCOMPARE(result.settings->tlsCaFile, caFile);
        QCOMPARE(result.settings->tlsPins,
                 (QList<QByteArray>{QByteArray::fromBase64("PDLacTbV/tRH6plaTHgAX07K3t7IsWf65pL3ALhOFks="),
                                    QByteArray::fromBase64("xXXi/ARCRBzEqSQtctU/g4rj58S7UkYhe55xPKVZ+ks=")}));
    }

    // No certificate to hold them to: a setting that would silently check nothing.
    void pinsNeedHttps()
    {
        const auto result = ModuleSettingsLoader::load(
            {QStringLiteral("--base-url=http://127.0.0.1:8765/"),
             QStringLiteral("--tls-pins=sha256/PDLacTbV/tRH6plaTHgAX07K3t7IsWf65pL3ALhOFks=")},
            {});
        QVERIFY(!result.settings);
        QVERIFY2(result.error.contains(u"tls-pins"), qPrintable(result.error));
    }

    void clientIdentifierFollowsThePlatform()
    {
        QCOMPARE(clientIdentifier(Platform::Ios), QStringLiteral("MOBILE_KMW/ios"));
        QCOMPARE(clientIdentifier(Platform::Android), QStringLiteral("MOBILE_KMW/android"));
        QCOMPARE(clientIdentifier(Platform::Desktop), QStringLiteral("MOBILE_KMW/android"));
    }
};

QTEST_GUILESS_MAIN(ModuleSettingsTest)
#include "tst_module_settings.moc"
