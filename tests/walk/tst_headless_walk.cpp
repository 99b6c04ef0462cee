#include "ekyc/key_value_store.h"
#include "headless_walk.h"
#include "shell/ekyc_module.h"
#include "shell/flow_run.h"
#include "step_four/step_four_answers.h"
#include "support/await_task.h"
#include "support/recording_server.h"
#include "support/recording_shell.h"
#include "support/web_engine_test_main.h"
#include "virtual_camera/virtual_camera_service.h"

#include "components/fonts.h"

#include <QDir>
#include <QFileInfo>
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

using namespace ekyc;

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

const QByteArray frontRead =
    answer("SUCCESS", "00",
           {{"name", "NGUYỄN VĂN AN"}, {"pid", "079123456789"}, {"dob", "01/02/1990"}, {"doe", "01/02/2030"}});
const QByteArray backRead = answer(
    "SUCCESS", "00", {{"issueDate", "01/02/2021"}, {"issueLoc", "CỤC CẢNH SÁT QLHC VỀ TTXH"}, {"type", "chip_back"}});

QByteArray confirmedAt(const QString &lastStep, const QString &accountType = {})
{
    return answer("SUCCESS", "00", {{"jwt", "h.p.s"}, {"lastStep", lastStep}, {"type", accountType}});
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
        run = std::make_unique<FlowRun>(*module);
        run->useCameras(VirtualCameraService::cameras());
        run->install(engine);
        // The flow opens its first screen as its window is made.
        root = std::make_unique<QQmlComponent>(&engine, QUrl(QStringLiteral("qrc:/EKyc/shell/EKycWindow.qml")));
        window.reset(qobject_cast<QQuickWindow *>(root->create()));
    }

    bool walk(HeadlessWalk::Script script = HeadlessWalk::Script::Whole)
    {
        HeadlessWalk headless(
            *window, *module, QDir(pictures.path()),
            [this](int entry, const QString &name) {
                cameras.setFootage(entry, QDir(VirtualCameraOptions::footageDirectory()).filePath(name));
                return QString();
            },
            script);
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
    std::unique_ptr<FlowRun> run;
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
        // Step four loads side by side; its submissions come in order.
        namespace Four = StepFourAnswers;
        f.server.serve("GET", Four::lead41Path, {200, Four::lead41()});
        f.server.serve("GET", Four::lead42Path, {200, Four::answer(Four::lead42Data())});
        f.server.serve("GET", Four::placesPath, {200, Four::richPlaces()});
        f.server.serve("GET", Four::branchPlacesPath, {200, Four::richPlaces()});
        f.server.serve("GET", Four::cardsPath, {200, Four::cardOffer(2)});
        for (const QByteArray card : {"CARD_0", "CARD_1"})
            f.server.serve("GET", "/user-api/lead-auth/public/api/card/images?fileName=" + card + ".png",
                           {200, Four::pictureBytes()});
        f.server.serve("GET", Four::daoPath + "1234", {200, Four::answer({{"name", "Nguyễn Thị Mai"}})});
        f.server.expect("POST", Four::fourPointOnePath, {200, Four::accepted});
        f.server.expect("POST", Four::fourPointTwoPath, {200, Four::accepted});
        f.server.expect("POST", Four::registerOtpPath, {200, Four::accepted});
        // The contract page, in the web view, with the token the confirmation stored.
        f.server.serve("GET", "/contract?token=h.p.s", {200, "<html><body>Hợp đồng</body></html>"});
        f.server.serve("GET", "/favicon.ico", {404, "{}"});
        f.server.expect("POST", "/user-api/lead-auth/private/api/confirmOTP",
                        {200, answer("SUCCESS", "00",
                                     {{"fullName", "NGUYỄN VĂN AN"},
                                      {"accountNumber", "116868686868"},
                                      {"zarUserName", "0912345678"},
                                      {"cardName", "Thẻ 1"}})});
        QVERIFY2(f.walk(), qPrintable(f.failure));
        QCOMPARE(f.server.pendingAnswers(), 0);
        QCOMPARE(f.module->navigator().currentScreen(), QStringLiteral("EKycSuccess"));
        const QStringList pictures = QDir(f.pictures.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
        QCOMPARE(pictures, (QStringList{"EKycContract.png",
                                        "EKycOtp-final.png",
                                        "EKycOtp.png",
                                        "EKycSearchableList.png",
                                        "EKycStepFourConfirm.png",
                                        "EKycStepFourPointOne-end.png",
                                        "EKycStepFourPointOne.png",
                                        "EKycStepFourPointTwo-account.png",
                                        "EKycStepFourPointTwo-delivery.png",
                                        "EKycStepFourPointTwo-errors.png",
                                        "EKycStepFourPointTwo-home.png",
                                        "EKycStepFourPointTwo.png",
                                        "EKycStepOne-errors.png",
                                        "EKycStepOne.png",
                                        "EKycStepThree.png",
                                        "EKycStepThreeBackCamera.png",
                                        "EKycStepThreeBackCameraReview.png",
                                        "EKycStepThreeFrontCamera.png",
                                        "EKycStepThreeFrontCameraReview.png",
                                        "EKycStepThreeLiveness.png",
                                        "EKycStepThreeLivenessInstruction.png",
                                        "EKycStepTwo-long-numbers.png",
                                        "EKycStepTwo.png",
                                        "EKycSuccess.png",
                                        "FeeDetailModal.png"}));
        // The pictures sent are JPEGs, the video an MP4.
        QVERIFY(f.server.requests().at(5).body.contains("\xFF\xD8\xFF"));
        QVERIFY(f.server.requests().at(7).body.contains("ftyp"));
        // The OTP typed is the one sent, and the number reserved the one shown first.
        const QJsonObject confirmation = QJsonDocument::fromJson(f.server.requests().at(1).body).object();
        QCOMPARE(confirmation.value("otp").toString(), QStringLiteral("123456"));
        const QJsonObject reservation = QJsonDocument::fromJson(f.server.requests().at(4).body).object();
        QCOMPARE(reservation, (QJsonObject{{"accountNumber", "116868686868"}, {"isPhone", false}}));
        // What the forms showed is what they sent.
        const auto sent = [&](const QByteArray &path) {
            for (const RecordedRequest &request : f.server.requests()) {
                if (request.target == path)
                    return QJsonDocument::fromJson(request.body).object();
            }
            return QJsonObject();
        };
        const QJsonObject fourPointOne = sent(Four::fourPointOnePath);
        QCOMPARE(fourPointOne.value("gender").toString(), QStringLiteral("0"));
        QCOMPARE(fourPointOne.value("isUSCitizen").toBool(), false);
        QCOMPARE(fourPointOne.value("isUseCurAddress").toBool(), true);
        QCOMPARE(fourPointOne.value("currentProvinceCode").toString(), QStringLiteral("01"));
        QCOMPARE(fourPointOne.value("uses").toString(), QStringLiteral("SALARY"));
        const QJsonObject fourPointTwo = sent(Four::fourPointTwoPath);
        QCOMPARE(fourPointTwo.value("emailRegisterOrlune").toString(), QStringLiteral("khachhang@example.vn"));
        QCOMPARE(fourPointTwo.value("isRegisterCard").toBool(), true);
        QCOMPARE(fourPointTwo.value("cardRegister").toString(), QStringLiteral("CARD_1"));
        QCOMPARE(fourPointTwo.value("isRegisterCardVirtual").toBool(), true);
        QCOMPARE(fourPointTwo.value("secretQuestion").toString(), QStringLiteral("SQS"));
        QCOMPARE(fourPointTwo.value("answerQuestion").toString(), QStringLiteral("Trường Tiểu học Kim Đồng"));
        QCOMPARE(fourPointTwo.value("isReceiveAtHome").toBool(), true);
        QCOMPARE(fourPointTwo.value("receiveCardBranchCode").toString(), QStringLiteral("VN0010001"));
        QCOMPARE(fourPointTwo.value("daoCode").toString(), QStringLiteral("1234"));
        // The final code confirms the session step one opened.
        const QJsonObject finalOtp = sent("/user-api/lead-auth/private/api/confirmOTP");
        QCOMPARE(finalOtp.value("otp").toString(), QStringLiteral("123456"));
        QCOMPARE(finalOtp.value("sessionToConfirmed").toString(), QStringLiteral("s-1"));
    }

    // The customer comes back: the walk ends where the application stood, and only there.
    void theResumeWalkEndsWhereTheApplicationStood_data()
    {
        QTest::addColumn<QString>("lastStep");
        QTest::addColumn<QString>("accountType");
        QTest::addColumn<QString>("failure"); // empty: the walk succeeds
        QTest::newRow("4.1 sent, a special number held") << "4-1"
                                                         << "SPECIAL"
                                                         << "";
        QTest::newRow("nothing past step one")
            << ""
            << "SPECIAL"
            << "after EKycStepTwo the walk expected EKycStepFourPointTwo, the flow went to EKycStepThree";
        QTest::newRow("no special number held")
            << "4-1"
            << ""
            << "after EKycOtp the walk expected EKycStepTwo, the flow went to EKycStepFourPointTwo";
    }

    void theResumeWalkEndsWhereTheApplicationStood()
    {
        QFETCH(QString, lastStep);
        QFETCH(QString, accountType);
        QFETCH(QString, failure);
        WalkFixture f;
        QVERIFY(f.window);
        f.server.expect("POST", registerPath, {200, registered});
        f.server.expect("POST", confirmPath, {200, confirmedAt(lastStep, accountType)});
        f.server.serve("POST", "/user-api/lead-auth/private/api/un-selected/special-account",
                       {200, answer("SUCCESS", "00")});
        namespace Four = StepFourAnswers;
        f.server.serve("GET", Four::lead42Path, {200, Four::answer(Four::lead42Data())});
        f.server.serve("GET", Four::placesPath, {200, Four::richPlaces()});
        f.server.serve("GET", Four::branchPlacesPath, {200, Four::richPlaces()});
        f.server.serve("GET", Four::cardsPath, {200, Four::cardOffer(0)});
        const bool walked = f.walk(HeadlessWalk::Script::Resume);
        if (failure.isEmpty()) {
            QVERIFY2(walked, qPrintable(f.failure));
            QCOMPARE(f.module->navigator().currentScreen(), QStringLiteral("EKycStepFourPointTwo"));
            QVERIFY(QFileInfo::exists(QDir(f.pictures.path()).filePath("EKycStepTwo-resumed.png")));
        } else {
            QVERIFY(!walked);
            QVERIFY2(f.failure.startsWith(failure), qPrintable(f.failure));
        }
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
        // A screen the flow turns to loads what it shows.
        f.server.serve("GET", StepFourAnswers::lead41Path, {200, StepFourAnswers::lead41()});
        f.server.serve("GET", StepFourAnswers::placesPath, {200, StepFourAnswers::richPlaces()});
        f.server.serve("GET", StepFourAnswers::branchPlacesPath, {200, StepFourAnswers::richPlaces()});
        QVERIFY(!f.walk());
        QVERIFY2(f.failure.startsWith(failure), qPrintable(f.failure));
    }
};

EKYC_WEB_ENGINE_TEST_MAIN(HeadlessWalkTest)
#include "tst_headless_walk.moc"
