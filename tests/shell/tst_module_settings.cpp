#include "ekyc/module_settings.h"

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
            file.setValue(QStringLiteral("base-url"), QStringLiteral("http://file.example/api/"));
            file.setValue(QStringLiteral("partner-key"), QStringLiteral("FROM_FILE"));
            file.setValue(QStringLiteral("development-build"), QStringLiteral("true"));
        }
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("EKYC_CONFIG"), config);
        environment.insert(QStringLiteral("EKYC_PARTNER_KEY"), QStringLiteral("FROM_ENV"));
        environment.insert(QStringLiteral("EKYC_PLATFORM"), QStringLiteral("ios"));

        const auto result = ModuleSettingsLoader::load({QStringLiteral("--platform=android")}, environment);
        QVERIFY2(result.settings, qPrintable(result.error));
        QCOMPARE(result.settings->baseUrl, QStringLiteral("http://file.example/api/"));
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
        // Zero would mean no time-out at all.
        QTest::newRow("no request time-out") << "--request-timeout-ms=0"
                                             << "request-timeout-ms";
        QTest::newRow("request time-out not a number") << "--request-timeout-ms=soon"
                                                       << "request-timeout-ms";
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
        QCOMPARE(result.settings->cameraSensorOrientation, degrees);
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
