#include "headless_walk.h"
#include "shell/ekyc_module.h"
#include "shell/key_value_store.h"
#include "shell/module_qml.h"
#include "support/await_task.h"
#include "support/recording_server.h"
#include "support/recording_shell.h"
#include "virtual_camera/virtual_camera_service.h"

#include "components/fonts.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

namespace {

const QByteArray registerPath = "/user-api/lead-auth/public/api/register";
const QByteArray confirmPath = "/user-api/lead-auth/public/api/confirmOTP";
const QByteArray searchPath = "/user-api/lead-auth/private/api/search/special-account";
const QByteArray selectPath = "/user-api/lead-auth/private/api/select/special-account";
const QByteArray frontPath = "/user-api/lead-auth/private/api/pid/front";
const QByteArray backPath = "/user-api/lead-auth/private/api/pid/back";
const QByteArray livenessPath = "/user-api/lead-auth/private/api/pid/liveness";

QByteArray answer(const QString &status, const QString &code, const QJsonObject &data = {})
{
    return QJsonDocument(QJsonObject{{"status", status},
                                     {"code", code},
                                     {"message", status == u"SUCCESS" ? "Thành công" : "Không hợp lệ"},
                                     {"path", "/p"},
                                     {"requestId", "r"},
                                     {"data", data}})
        .toJson(QJsonDocument::Compact);
}

const QByteArray registered = answer("SUCCESS", "LEAD-01", {{"sessionToConfirmed", "s-1"}, {"phoneT24", "0912345678"}});
const QByteArray offers = answer(
    "SUCCESS", "00",
    {{"vip3",
      QJsonArray{QJsonObject{{"account", "168"}, {"onlineFeeAmount", "40000000"}, {"offlineFeeAmount", "55000000"}}}}});

const QByteArray longOffers = answer(
    "SUCCESS", "00",
    {{"vip10",
      QJsonArray{QJsonObject{{"account", "6868686868"}, {"onlineFeeAmount", "0"}, {"offlineFeeAmount", "8000000"}}}},
     {"vip12", QJsonArray{QJsonObject{
                   {"account", "116868686868"}, {"onlineFeeAmount", "0"}, {"offlineFeeAmount", "2200000"}}}}});

const QByteArray frontRead = answer("SUCCESS", "00",
                                    {{"name", "NGUYỄN VĂN AN"}, {"pid", "079123456789"}, {"dob", "01/02/1990"},
                                     {"doe", "01/02/2030"}});
const QByteArray backRead = answer("SUCCESS", "00",
                                   {{"issueDate", "01/02/2021"}, {"issueLoc", "CỤC CẢNH SÁT QLHC VỀ TTXH"},
                                    {"type", "chip_back"}});

QByteArray confirmedAt(const QString &lastStep)
{
    return answer("SUCCESS", "00", {{"jwt", "h.p.s"}, {"lastStep", lastStep}, {"type", ""}});
}

// The module's real root and screens in an offscreen window, against a scripted service.
struct WalkFixture {
    WalkFixture()
    {
        registerFonts();
        ModuleSettings settings;
        settings.baseUrl = server.baseUrl();
        module = std::make_unique<EKycModule>(settings, store, host,
                                              StackNavigator::moduleResources(QStringLiteral("/EKyc")), nullptr,
                                              ModuleFacilities{&cameras, nullptr, nullptr});
        installModule(engine, *module);
        root = std::make_unique<QQmlComponent>(&engine, QUrl(QStringLiteral("qrc:/EKyc/shell/EKycApp.qml")));
        window.reset(qobject_cast<QQuickWindow *>(root->create()));
        if (window)
            module->start(VirtualCameraService::cameras());
    }

    bool walk()
    {
        HeadlessWalk headless(*window, *module, QDir(pictures.path()), [this](int entry, const QString &name) {
            cameras.setFootage(entry, QDir(VirtualCameraOptions::footageDirectory()).filePath(name));
            return QString();
        });
        const bool walked = awaitTask(headless.run());
        failure = headless.failure();
        return walked;
    }

    RecordingServer server;
    VirtualCameraService cameras;
    MemoryKeyValueStore store;
    RecordingHostChannel host;
    QQmlEngine engine;
    std::unique_ptr<EKycModule> module;
    std::unique_ptr<QQmlComponent> root;
    std::unique_ptr<QQuickWindow> window;
    QTemporaryDir pictures;
    QString failure;
};

} // namespace

// The walk proves the flow only if it fails on any turn the script does not expect.
class HeadlessWalkTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void wholeFlowToTheEndOfThisBuild()
    {
        WalkFixture f;
        QVERIFY(f.window);
        f.server.expect("POST", registerPath, {200, registered});
        f.server.expect("POST", confirmPath, {200, confirmedAt(QString())});
        f.server.expect("POST", searchPath, {200, offers});
        f.server.expect("POST", searchPath, {200, longOffers});
        f.server.expect("POST", selectPath, {200, answer("SUCCESS", "00")});
        f.server.expect("POST", frontPath, {200, frontRead});
        f.server.expect("POST", backPath, {200, backRead});
        f.server.expect("POST", livenessPath, {200, answer("SUCCESS", "00")});
        QVERIFY2(f.walk(), qPrintable(f.failure));
        QCOMPARE(f.server.pendingAnswers(), 0);
        // Step four opens on top of the liveness screen; this build has no view of it yet.
        QCOMPARE(f.module->navigator().currentScreen(), QStringLiteral("EKycStepThreeLiveness"));
        const QStringList pictures = QDir(f.pictures.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
        QCOMPARE(pictures, (QStringList{"EKycOtp.png", "EKycStepOne-errors.png", "EKycStepOne.png", "EKycStepThree.png",
                                        "EKycStepThreeBackCamera.png", "EKycStepThreeBackCameraReview.png",
                                        "EKycStepThreeFrontCamera.png", "EKycStepThreeFrontCameraReview.png",
                                        "EKycStepThreeLiveness.png", "EKycStepThreeLivenessInstruction.png",
                                        "EKycStepTwo-long-numbers.png", "EKycStepTwo.png", "FeeDetailModal.png"}));
        // The pictures sent are JPEGs, the video an MP4.
        QVERIFY(f.server.requests().at(5).body.contains("\xFF\xD8\xFF"));
        QVERIFY(f.server.requests().at(7).body.contains("ftyp"));
        // The OTP typed is the one sent, and the number reserved the one shown first.
        const QJsonObject confirmation = QJsonDocument::fromJson(f.server.requests().at(1).body).object();
        QCOMPARE(confirmation.value("otp").toString(), QStringLiteral("123456"));
        const QJsonObject reservation = QJsonDocument::fromJson(f.server.requests().at(4).body).object();
        QCOMPARE(reservation, (QJsonObject{{"accountNumber", "116868686868"}, {"isPhone", false}}));
    }

    void wrongTurnsFailTheWalk_data()
    {
        QTest::addColumn<QList<QByteArray>>("answers"); // register, confirmOTP, ...
        QTest::addColumn<QString>("failure");
        QTest::newRow("the OTP resumes at step three")
            << QList<QByteArray>{registered, confirmedAt(QStringLiteral("2"))}
            << "after EKycOtp the walk expected EKycStepTwo, the flow went to EKycStepThree";
        QTest::newRow("the OTP resumes at the personal information")
            << QList<QByteArray>{registered, confirmedAt(QStringLiteral("3-3"))}
            << "after EKycOtp the walk expected EKycStepTwo, the flow went to EKycStepFourPointOne";
        QTest::newRow("the registration is refused")
            << QList<QByteArray>{answer("FAIL", "REQ-01", {{"sessionToConfirmed", ""}})}
            << "the flow stayed on EKycStepOne";
        QTest::newRow("the OTP is refused")
            << QList<QByteArray>{registered, answer("FAIL", "OTP-01")} << "the flow stayed on EKycOtp";
    }

    void wrongTurnsFailTheWalk()
    {
        QFETCH(QList<QByteArray>, answers);
        QFETCH(QString, failure);
        WalkFixture f;
        QVERIFY(f.window);
        const QList<QByteArray> paths{registerPath, confirmPath};
        for (qsizetype i = 0; i < answers.size(); ++i)
            f.server.expect("POST", paths.at(i), {200, answers.at(i)});
        QVERIFY(!f.walk());
        QVERIFY2(f.failure.startsWith(failure), qPrintable(f.failure));
    }
};

QTEST_MAIN(HeadlessWalkTest)
#include "tst_headless_walk.moc"
