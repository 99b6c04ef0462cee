#include "apis/step_four_api.h"
#include "shell/routes.h"
#include "step_four/ekyc_step_four_notifier.h"
#include "step_four_answers.h"
#include "support/api_test_support.h"
#include "support/await_task.h"
#include "support/manual_timer_source.h"
#include "support/recording_shell.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>

using namespace ekyc;

using namespace std::chrono_literals;

using namespace StepFourAnswers;

namespace {

struct Fixture : ApiFixture {
    Fixture() { changed.clear(); }

    void expectPlaces()
    {
        server.expect("GET", placesPath, {200, places("Hà Nội")});
        server.expect("GET", branchPlacesPath, {200, places("Hà Nội (chi nhánh)")});
    }

    void load41(const QByteArray &lead = lead41())
    {
        server.expect("GET", lead41Path, {200, lead});
        expectPlaces();
        awaitTask(notifier.loadLeadInfo41());
    }

    void load42(const QJsonObject &lead = lead42Data())
    {
        server.expect("GET", lead42Path, {200, answer(lead)});
        expectPlaces();
        awaitTask(notifier.loadLeadInfo42());
    }

    void loadCards(const QStringList &types)
    {
        server.expect("GET", cardsPath, {200, cards(types)});
        awaitTask(notifier.getListCards());
    }

    // A 4.2 form that passes every check, with a card delivered home.
    void fillFourPointTwo()
    {
        load42();
        notifier.setOpenPrimeCard(0);
        notifier.setOpenVirtualCard(0);
        notifier.setReceiveCardAt(0);
    }

    QJsonObject body(qsizetype request) const
    {
        return QJsonDocument::fromJson(server.requests().at(request).body).object();
    }

    // Points the transport at a loopback port nobody listens on.
    void breakTransport() { settings.baseUrl = QStringLiteral("http://127.0.0.1:1/"); }

    ManualTimerSource timers;
    RecordingNavigator navigator;
    RecordingDialogs dialogs;
    EKycStepFourNotifier notifier{
        {[this] { return StepFourApi(api, toasts); }, navigator, dialogs, toasts, timers, server.baseUrl()}};
    QSignalSpy changed{&notifier, &ChangeNotifier::changed};
    QSignalSpy placesSpy{&notifier, &EKycStepFourNotifier::placesChanged};
};

} // namespace

class StepFourNotifierTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void setters_data()
    {
        QTest::addColumn<QString>("setter");
        QTest::addColumn<bool>("notifies");
        for (const char *setter : {"setIsLoading",
                                   "setUsePermantAddressAsCurrentAddress",
                                   "setSelectedUsesIndex",
                                   "setShouldEnableUserNameRegisterOrlune",
                                   "setOpenPrimeCard",
                                   "setOpenVirtualCard",
                                   "setReceiveCardAt",
                                   "setIsReceiveAtCurrentAddressAddressError",
                                   "setCurrentFourPointOneAddressError",
                                   "setResidentalFourPointOneAddressError",
                                   "setErrorGender",
                                   "setCurrentFourPointOneCityError",
                                   "setCurrentFourPointOneDistrictError",
                                   "setCurrentFourPointOneWardError",
                                   "setIsReceiveAtCurrentAddressProvinceError",
                                   "setIsReceiveAtCurrentAddressDistrictError",
                                   "setIsReceiveAtCurrentAddressWardError",
                                   "setErrorReceiveCardBrannchCode",
                                   "setErrCardRegister",
                                   "setErrorVirtualCard",
                                   "checkUsePermantAddressAsCurrentAddress"})
            QTest::newRow(setter) << setter << true;
        QTest::newRow("setDaoNumber") << "setDaoNumber" << false;
    }

    void setters()
    {
        QFETCH(QString, setter);
        QFETCH(bool, notifies);
        Fixture f;
        EKycStepFourNotifier &n = f.notifier;
        const QMetaObject *meta = n.metaObject();
        int index = meta->indexOfMethod(qPrintable(setter + "()"));
        bool called = false;
        if (index >= 0) {
            called = meta->method(index).invoke(&n);
        } else if ((index = meta->indexOfMethod(qPrintable(setter + "(bool)"))) >= 0) {
            called = meta->method(index).invoke(&n, Q_ARG(bool, true));
        } else if ((index = meta->indexOfMethod(qPrintable(setter + "(int)"))) >= 0) {
            called = meta->method(index).invoke(&n, Q_ARG(int, 1));
        } else if ((index = meta->indexOfMethod(qPrintable(setter + "(QString)"))) >= 0) {
            called = meta->method(index).invoke(&n, Q_ARG(QString, "D01"));
        }
        QVERIFY2(called, qPrintable(setter));
        QCOMPARE(f.changed.count(), notifies ? 1 : 0);
    }

    void load41MapsTheLead()
    {
        Fixture f;
        f.load41();
        QCOMPARE(f.server.requests().size(), 3);
        QVERIFY(f.notifier.isLoadedLeadInfo41());
        const FourPointOneRequestModel *r = f.notifier.fourPointOneRequestModel();
        QVERIFY(r);
        QCOMPARE(r->gender, "1");
        QCOMPARE(r->isUSCitizen, false);
        QCOMPARE(r->isUseCurAddress, true);
        QCOMPARE(r->residentialProvinceCode, "01");
        QCOMPARE(r->residentialWard, QStringLiteral("Hàng Bạc"));
        QCOMPARE(r->residentialAddress, QStringLiteral("12 Hàng Bạc"));
        QCOMPARE(r->currentDistrictCode, "760");
        QCOMPARE(r->currentAddress, QStringLiteral("5 Lê Lợi"));
        QCOMPARE(r->uses, "SALARY");
        QCOMPARE(f.notifier.provinceInfos().at(0).provinceName, QStringLiteral("Hà Nội"));
        QCOMPARE(f.notifier.provinceInfosHasBrannch().at(0).provinceName, QStringLiteral("Hà Nội (chi nhánh)"));
        QCOMPARE(f.notifier.property("fourPointOneRequest").toMap().value("currentWardCode").toString(), "26740");
        // The pickers take the typed list as it is.
        QCOMPARE(f.notifier.property("provinceInfos").value<QList<ProvinceInfos>>().at(0).provinceName,
                 QStringLiteral("Hà Nội"));
        QCOMPARE(f.placesSpy.count(), 2);
    }

    void load41FailureEndsQuietly()
    {
        Fixture f;
        f.server.expect("GET", lead41Path, {500, "{}"});
        awaitTask(f.notifier.loadLeadInfo41());
        QCOMPARE(f.server.requests().size(), 1);
        QVERIFY(!f.notifier.isLoadedLeadInfo41());
    }

    // A 4.1 load that failed at any of its three requests is offered again: one press asks
    // once, from the start, and the form loads; a press when nothing failed asks nothing.
    void aFailed41LoadIsRetriedOnce_data()
    {
        QTest::addColumn<int>("failingStep");
        QTest::addRow("the lead") << 0;
        QTest::addRow("the places") << 1;
        QTest::addRow("the places with branches") << 2;
    }

    void aFailed41LoadIsRetriedOnce()
    {
        QFETCH(int, failingStep);
        Fixture f;
        const QList<QByteArray> steps{lead41Path, placesPath, branchPlacesPath};
        const QList<QByteArray> answers{lead41(), places("Hà Nội"), places("Hà Nội (chi nhánh)")};
        for (int step = 0; step <= failingStep; ++step)
            f.server.expect("GET", steps.at(step), {step == failingStep ? 500 : 200, answers.at(step)});
        f.notifier.enterFourPointOne();
        QTRY_VERIFY(f.notifier.fourPointOneLoadFailed());
        QVERIFY(!f.notifier.isLoadedLeadInfo41());

        for (int step = 0; step < 3; ++step)
            f.server.expect("GET", steps.at(step), {200, answers.at(step)});
        f.notifier.retryFourPointOne();
        f.notifier.retryFourPointOne();
        QVERIFY(!f.notifier.fourPointOneLoadFailed());
        QTRY_VERIFY(f.notifier.isLoadedLeadInfo41());
        f.notifier.retryFourPointOne();
        QCOMPARE(f.server.requests().size(), failingStep + 1 + 3);
        QCOMPARE(f.server.pendingAnswers(), 0);
        QVERIFY(!f.notifier.fourPointOneLoadFailed());
    }

    // Of the two 4.2 loads, the retry asks again only for the one that failed.
    void aFailed42LoadIsRetriedAlone_data()
    {
        QTest::addColumn<QByteArray>("failing");
        QTest::addRow("the lead") << lead42Path;
        QTest::addRow("the card list") << cardsPath;
    }

    void aFailed42LoadIsRetriedAlone()
    {
        QFETCH(QByteArray, failing);
        Fixture f;
        const QByteArray other = failing == cardsPath ? lead42Path : cardsPath;
        const auto answerFor = [](const QByteArray &path) {
            return path == cardsPath ? cards({"A", "B"}) : answer(lead42Data());
        };
        // The two loads run side by side: the one that succeeds is served whenever it asks.
        f.server.serve("GET", other, {200, answerFor(other)});
        f.server.serve("GET", placesPath, {200, places("Hà Nội")});
        f.server.serve("GET", branchPlacesPath, {200, places("Hà Nội (chi nhánh)")});
        f.server.expect("GET", failing, {500, "{}"});
        f.notifier.enterFourPointTwo();
        QTRY_VERIFY(f.notifier.fourPointTwoLoadFailed());
        QTRY_VERIFY(!f.notifier.isLoadingListCards());
        if (failing == cardsPath)
            QTRY_VERIFY(f.notifier.isLoadedLeadInfo42());

        f.server.expect("GET", failing, {200, answerFor(failing)});
        f.notifier.retryFourPointTwo();
        f.notifier.retryFourPointTwo();
        QVERIFY(!f.notifier.fourPointTwoLoadFailed());
        QTRY_VERIFY(f.notifier.isLoadedLeadInfo42() && !f.notifier.isLoadingListCards() &&
                    f.notifier.listCards().size() == 2);
        const auto asked = [&](const QByteArray &path) {
            return std::count_if(f.server.requests().cbegin(), f.server.requests().cend(),
                                 [&](const RecordedRequest &request) { return request.target == path; });
        };
        QCOMPARE(asked(failing), 2);
        QCOMPARE(asked(other), 1);
        QCOMPARE(f.notifier.fourPointTwoRequestModel()->cardRegister, "A");
        QVERIFY(!f.notifier.fourPointTwoLoadFailed());
    }

    // The purpose the drop-down shows is the one the form sends.
    void purposeShownIsSent_data()
    {
        QTest::addColumn<int>("picked");
        QTest::addColumn<QString>("leadUses");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("sent");
        QTest::newRow("fresh lead, nothing picked") << -1 << "" << 0 << "OTHER";
        QTest::newRow("fresh lead, picked before") << 2 << "" << 2 << "NATIONAL_PAYMENT";
        QTest::newRow("lead says SALARY") << -1 << "SALARY" << 1 << "SALARY";
        QTest::newRow("lead's purpose over an older pick") << 4 << "SALARY" << 1 << "SALARY";
        QTest::newRow("unknown code") << 3 << "LOAN" << 3 << "INTERNATIONAL_PAYMENT";
    }

    void purposeShownIsSent()
    {
        QFETCH(int, picked);
        QFETCH(QString, leadUses);
        QFETCH(int, shown);
        QFETCH(QString, sent);
        Fixture f;
        if (picked >= 0)
            f.notifier.setSelectedUsesIndex(picked);
        f.load41(lead41("0", leadUses));
        QCOMPARE(f.notifier.selectedUsesIndex(), shown);
        QCOMPARE(f.notifier.fourPointOneRequestModel()->uses, sent);
        f.notifier.setSelectedUsesIndex(4);
        QCOMPARE(f.notifier.fourPointOneRequestModel()->uses, "CASH_FLOW");
        f.notifier.setSelectedUsesIndex(5);
        QCOMPARE(f.notifier.selectedUsesIndex(), 4);
    }

    // Entering 4.1 again: the switch drawn and the flag sent agree.
    void switchAgreesWithTheFormOnReentry_data()
    {
        QTest::addColumn<bool>("switchOn");
        QTest::newRow("left on") << true;
        QTest::newRow("left off") << false;
    }

    void switchAgreesWithTheFormOnReentry()
    {
        QFETCH(bool, switchOn);
        Fixture f;
        f.load41();
        if (!switchOn)
            f.notifier.checkUsePermantAddressAsCurrentAddress();
        QCOMPARE(f.notifier.fourPointOneRequestModel()->isUseCurAddress, switchOn);
        f.load41();
        QCOMPARE(f.notifier.usePermantAddressAsCurrentAddress(), switchOn);
        QCOMPARE(f.notifier.fourPointOneRequestModel()->isUseCurAddress, switchOn);
        f.notifier.checkUsePermantAddressAsCurrentAddress();
        QCOMPARE(f.notifier.usePermantAddressAsCurrentAddress(), !switchOn);
        QCOMPARE(f.notifier.fourPointOneRequestModel()->isUseCurAddress, !switchOn);
    }

    void validateFourPointOne_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("useCurAddress");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("genderError");
        QTest::newRow("complete") << "" << true << true << false;
        QTest::newRow("no gender") << "gender" << true << false << true;
        QTest::newRow("no permanent province") << "residentialProvinceCode" << true << false << false;
        QTest::newRow("no permanent district") << "residentialDistrictCode" << true << false << false;
        QTest::newRow("no permanent ward") << "residentialWardCode" << true << false << false;
        QTest::newRow("no current ward, switch on") << "currentWardCode" << true << true << false;
        QTest::newRow("no current province, switch off") << "currentProvinceCode" << false << false << false;
        QTest::newRow("no current district, switch off") << "currentDistrictCode" << false << false << false;
        QTest::newRow("no current ward, switch off") << "currentWardCode" << false << false << false;
        QTest::newRow("no permanent detail") << "residentialAddress" << true << true << false;
    }

    void validateFourPointOne()
    {
        QFETCH(QString, field);
        QFETCH(bool, useCurAddress);
        QFETCH(bool, valid);
        QFETCH(bool, genderError);
        Fixture f;
        QVERIFY(!f.notifier.validateFourPointOne()); // nothing loaded yet
        f.load41();
        f.notifier.setUsePermantAddressAsCurrentAddress(useCurAddress);
        if (!field.isEmpty())
            QVERIFY(f.notifier.setFourPointOneField(field, QString()));
        QCOMPARE(f.notifier.validateFourPointOne(), valid);
        QCOMPARE(f.notifier.errorGender(), genderError);
        QVERIFY(!f.notifier.currentFourPointOneCityError());
    }

    void submitFourPointOneSendsThePermanentAddressAsCurrent()
    {
        Fixture f;
        f.load41();
        f.notifier.setUsePermantAddressAsCurrentAddress(false);
        f.notifier.setUsePermantAddressAsCurrentAddress(true);
        f.notifier.setFourPointOneField("currentWardCode", QString());
        f.server.expect("POST", fourPointOnePath, {200, accepted});
        awaitTask(f.notifier.submitFourPointOne());
        const QJsonObject sent = f.body(3);
        QCOMPARE(sent.value("isUseCurAddress").toBool(), true);
        for (const char *part : {"Province", "ProvinceCode", "District", "DistrictCode", "Ward", "WardCode", "Address"})
            QCOMPARE(sent.value(QStringLiteral("current") + part), sent.value(QStringLiteral("residential") + part));
        QCOMPARE(f.navigator.steps,
                 (QList<RecordingNavigator::Step>{
                     {RecordingNavigator::Move::Open, Routes::screen(Screen::Id::EKycStepFourPointTwo)}}));
        QVERIFY(!f.notifier.isLoading());
    }

    void submitFourPointOneRefusesAnIncompleteForm()
    {
        Fixture f;
        f.load41(lead41(""));
        f.toastSpy.clear();
        awaitTask(f.notifier.submitFourPointOne());
        QCOMPARE(f.server.requests().size(), 3);
        QCOMPARE(f.toastsShown(), (QList<ShownToast>{{QStringLiteral("Vui lòng nhập đầy đủ thông tin"), true}}));
        QVERIFY(f.notifier.errorGender());
    }

    // Every way a submission or the final OTP request can end leaves its busy flag cleared.
    void busyFlagsEndWithTheRequest_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("ending"); // 0 refused, 1 HTTP 500, 2 transport failure
        for (const char *operation : {"4.1", "4.2", "final OTP"}) {
            QTest::addRow("%s refused", operation) << operation << 0;
            QTest::addRow("%s 500", operation) << operation << 1;
            QTest::addRow("%s unreachable", operation) << operation << 2;
        }
    }

    void busyFlagsEndWithTheRequest()
    {
        QFETCH(QString, operation);
        QFETCH(int, ending);
        Fixture f;
        const std::map<QString, std::pair<QByteArray, std::function<QCoro::Task<>()>>> operations{
            {"4.1", {fourPointOnePath, [&] { return f.notifier.submitFourPointOne(); }}},
            {"4.2", {fourPointTwoPath, [&] { return f.notifier.submitFourPointTwo(); }}},
            {"final OTP", {registerOtpPath, [&] { return f.notifier.registerOTPFinalStep(); }}}};
        const auto &[path, run] = operations.at(operation);
        if (operation == "4.1")
            f.load41();
        else
            f.fillFourPointTwo();
        bool busySeen = false;
        QObject::connect(&f.notifier, &ChangeNotifier::changed,
                         [&] { busySeen = busySeen || f.notifier.isLoading() || f.notifier.isLoadingRegisterOTP(); });
        if (ending == 2)
            f.breakTransport();
        else
            f.server.expect("POST", path, ending == 0 ? ScriptedAnswer{200, refused} : ScriptedAnswer{500, "{}"});
        awaitTask(run());
        QVERIFY(busySeen);
        QVERIFY(!f.notifier.isLoading());
        QVERIFY(!f.notifier.isLoadingRegisterOTP());
        QVERIFY(f.navigator.steps.isEmpty());
        QCOMPARE(f.server.pendingAnswers(), 0);
    }

    void finalOtpOpensTheOtpScreen()
    {
        Fixture f;
        f.server.expect("POST", registerOtpPath, {200, accepted});
        awaitTask(f.notifier.registerOTPFinalStep());
        QVERIFY(f.server.requests().at(0).body.isEmpty());
        QCOMPARE(f.navigator.steps,
                 (QList<RecordingNavigator::Step>{
                     {RecordingNavigator::Move::Open, Routes::otp(OtpType::StepFour, QStringLiteral("LEAD-01"))}}));
        QVERIFY(!f.notifier.isLoadingRegisterOTP());
    }

    void load42MapsTheLead_data()
    {
        QTest::addColumn<bool>("isUseCurAddress");
        QTest::addColumn<bool>("userNameExists");
        QTest::newRow("permanent address, own user name") << true << true;
        QTest::newRow("current address, phone as user name") << false << false;
    }

    void load42MapsTheLead()
    {
        QFETCH(bool, isUseCurAddress);
        QFETCH(bool, userNameExists);
        Fixture f;
        QJsonObject lead = lead42Data();
        lead.insert("isUseCurAddress", isUseCurAddress);
        lead.insert("isKMWUserNamelExist", userNameExists);
        f.load42(lead);
        QVERIFY(f.notifier.isLoadedLeadInfo42());
        const FourPointTwoRequestModel *r = f.notifier.fourPointTwoRequestModel();
        QVERIFY(r);
        const QString from = isUseCurAddress ? "residential" : "current";
        QCOMPARE(r->receiveAtHomeDetail, lead.value(from + "Address").toString());
        QCOMPARE(r->receiveAtHomeProvince, lead.value(from + "Province").toString());
        QCOMPARE(r->receiveAtHomeProvinceCode, lead.value(from + "ProvinceCode").toString());
        QCOMPARE(r->receiveAtHomeDistrict, lead.value(from + "District").toString());
        QCOMPARE(r->receiveAtHomeDistrictCode, lead.value(from + "DistrictCode").toString());
        QCOMPARE(r->receiveAtHomeWards, lead.value(from + "Ward").toString());
        QCOMPARE(r->receiveAtHomeWardsCode, lead.value(from + "WardCode").toString());
        QCOMPARE(r->userNameRegisterOrlune, userNameExists ? "nguyenvana" : "0912345678");
        QCOMPARE(f.notifier.shouldEnableUserNameRegisterOrlune(), userNameExists);
        QCOMPARE(r->cardRegister, "LEAD_CARD");
        QCOMPARE(r->secretQuestion, "SQS");
        QCOMPARE(r->answerQuestion, QStringLiteral("Kim Liên"));
        QCOMPARE(r->receiveCardBranchName, QStringLiteral("Chi nhánh Ba Đình"));
        QCOMPARE(r->receiveCardBranchDistrictCode, "001");
        QCOMPARE(r->daoCode, "D01");
        QVERIFY(r->isRegisterCard && r->isRegisterCardVirtual && r->isReceiveAtHome);
        // The answers of the card questions are the customer's, not the lead's.
        QCOMPARE(f.notifier.openPrimeCard(), -1);
    }

    void load42FailureFailsAtTheFailingStep()
    {
        Fixture f;
        f.server.expect("GET", lead42Path, {200, answer(lead42Data())});
        f.server.expect("GET", placesPath, {500, "{}"});
        QVERIFY_THROWS_EXCEPTION(ApiError, awaitTask(f.notifier.loadLeadInfo42()));
        QVERIFY(!f.notifier.isLoadedLeadInfo42());
        QVERIFY(f.notifier.fourPointTwoRequestModel());
    }

    // Whichever of the two 4.2 loads answers first, the form ends with the first card's type,
    // or with the lead's when nothing is on offer.
    void bothLoadOrdersAgree_data()
    {
        QTest::addColumn<bool>("leadFirst");
        QTest::addColumn<bool>("secondVisit");
        QTest::addColumn<QStringList>("offer");
        QTest::addColumn<QString>("cardType");
        for (const bool second : {false, true}) {
            const char *visit = second ? "second visit" : "first visit";
            QTest::addRow("lead first, two cards, %s", visit) << true << second << QStringList{"A", "B"} << "A";
            QTest::addRow("list first, two cards, %s", visit) << false << second << QStringList{"A", "B"} << "A";
            QTest::addRow("lead first, no card, %s", visit) << true << second << QStringList{} << "LEAD_CARD";
            QTest::addRow("list first, no card, %s", visit) << false << second << QStringList{} << "LEAD_CARD";
        }
    }

    void bothLoadOrdersAgree()
    {
        QFETCH(bool, leadFirst);
        QFETCH(bool, secondVisit);
        QFETCH(QStringList, offer);
        QFETCH(QString, cardType);
        Fixture f;
        if (secondVisit) {
            f.loadCards({"OLD1", "OLD2"});
            f.load42();
            f.notifier.setFourPointTwoField("cardRegister", "OLD2");
        }
        if (leadFirst) {
            f.load42();
            f.loadCards(offer);
        } else {
            f.loadCards(offer);
            f.load42();
        }
        QCOMPARE(f.notifier.fourPointTwoRequestModel()->cardRegister, cardType);
        QCOMPARE(f.notifier.selectedCardIndex(), offer.isEmpty() ? -1 : 0);
    }

    void cardListFailureKeepsTheList()
    {
        Fixture f;
        f.loadCards({"A", "B"});
        f.server.expect("GET", cardsPath, {500, "{}"});
        awaitTask(f.notifier.getListCards());
        QCOMPARE(f.notifier.listCards().size(), 2);
        QCOMPARE(f.notifier.property("listCards").toList().at(1).toMap().value("cardType").toString(), "B");
    }

    void validateFourPointTwo_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("errorLine"); // "name=text" of the error line expected
        QTest::newRow("complete") << "" << true << "";
        QTest::newRow("no user name") << "userName=" << false
                                      << QStringLiteral("errorUserName=Vui lòng nhập tên đăng nhập");
        QTest::newRow("short user name") << "userName=abc12" << false
                                         << QStringLiteral(
                                                "errorUserName=Vui lòng nhập đúng định dạng và từ 6 đến 50 ký tự");
        QTest::newRow("no e-mail") << "email=" << false << QStringLiteral("errorEmail=Vui lòng nhập địa chỉ email");
        QTest::newRow("bad e-mail") << "email=a@b" << false << QStringLiteral("errorEmail=Địa chỉ email không hợp lệ");
        QTest::newRow("card not answered")
            << "primeCard=-1" << false
            << QStringLiteral("errCardRegister=Quý khách vui lòng lựa chọn mở thẻ hoặc không");
        QTest::newRow("virtual card not answered")
            << "virtualCard=-1" << false
            << QStringLiteral("errorVirtualCard=Quý khách vui lòng lựa chọn mở thẻ phi vật lý (Thẻ ảo) hoặc không");
        QTest::newRow("no answer") << "answer=" << false
                                   << QStringLiteral("errorAnswerQuestion=Vui lòng nhập câu trả lời");
        QTest::newRow("no home province") << "receiveAtHomeProvinceCode=" << false << "provinceError=";
        QTest::newRow("no home district") << "receiveAtHomeDistrictCode=" << false << "districtError=";
        QTest::newRow("no home ward") << "receiveAtHomeWardsCode=" << false << "wardError=";
        QTest::newRow("no home detail") << "receiveAtHomeDetail=" << false << "addressError=";
        QTest::newRow("no branch") << "receiveCardBranchCode=" << false << "branchError=";
        QTest::newRow("no card: nothing of the card is checked") << "noCard" << true << "";
        QTest::newRow("no card, no branch") << "noCard+receiveCardBranchCode=" << false << "branchError=";
        QTest::newRow("at a branch: no home address needed") << "atBranch" << true << "";
    }

    void validateFourPointTwo()
    {
        QFETCH(QString, change);
        QFETCH(bool, valid);
        QFETCH(QString, errorLine);
        Fixture f;
        f.fillFourPointTwo();
        EKycStepFourNotifier &n = f.notifier;
        for (const QString &part : change.split('+', Qt::SkipEmptyParts)) {
            const QString name = part.section('=', 0, 0);
            const QString value = part.section('=', 1);
            if (name == "userName")
                n.setFourPointTwoField("userNameRegisterOrlune", value);
            else if (name == "email")
                n.setFourPointTwoField("emailRegisterOrlune", value);
            else if (name == "answer")
                n.setFourPointTwoField("answerQuestion", value);
            else if (name == "primeCard")
                n.setOpenPrimeCard(value.toInt());
            else if (name == "virtualCard")
                n.setOpenVirtualCard(value.toInt());
            else if (name == "noCard") {
                n.setOpenPrimeCard(1);
                n.setOpenVirtualCard(-1);
                for (const char *field : {"answerQuestion", "receiveAtHomeProvinceCode", "receiveAtHomeDetail"})
                    n.setFourPointTwoField(field, QString());
            } else if (name == "atBranch") {
                n.setReceiveCardAt(1);
                for (const char *field : {"receiveAtHomeProvinceCode", "receiveAtHomeWardsCode", "receiveAtHomeDetail"})
                    n.setFourPointTwoField(field, QString());
            } else
                QVERIFY(n.setFourPointTwoField(name, value));
        }
        f.changed.clear();
        f.toastSpy.clear();
        QCOMPARE(n.validateFourPointTwo(), valid);
        QVERIFY(f.changed.count() >= 1);
        const std::map<QString, QString> lines{{"errorUserName", n.errorUserName()},
                                               {"errorEmail", n.errorEmail()},
                                               {"errCardRegister", n.errCardRegister()},
                                               {"errorVirtualCard", n.errorVirtualCard()},
                                               {"errorAnswerQuestion", n.errorAnswerQuestion()}};
        const std::map<QString, bool> flags{{"provinceError", n.isReceiveAtCurrentAddressProvinceError()},
                                            {"districtError", n.isReceiveAtCurrentAddressDistrictError()},
                                            {"wardError", n.isReceiveAtCurrentAddressWardError()},
                                            {"addressError", n.isReceiveAtCurrentAddressAddressError()},
                                            {"branchError", n.errorReceiveCardBrannchCode()}};
        const QString expectedName = errorLine.section('=', 0, 0);
        for (const auto &[name, text] : lines)
            QCOMPARE(text, name == expectedName ? errorLine.section('=', 1) : QString());
        for (const auto &[name, flag] : flags)
            QCOMPARE(flag, name == expectedName);
        const QList<ShownToast> expectedToasts =
            valid ? QList<ShownToast>{}
                  : QList<ShownToast>{{QStringLiteral("Vui lòng kiểm tra lại thông tin đã nhập"), false}};
        QCOMPARE(f.toastsShown(), expectedToasts);
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void cardChoiceDialog_data()
    {
        QTest::addColumn<QStringList>("offer");
        QTest::addColumn<bool>("shown");
        QTest::newRow("two cards, none chosen") << QStringList{"A", "B"} << true;
        QTest::newRow("one card, none chosen") << QStringList{"A"} << false;
    }

    void cardChoiceDialog()
    {
        QFETCH(QStringList, offer);
        QFETCH(bool, shown);
        Fixture f;
        f.fillFourPointTwo();
        f.loadCards(offer);
        f.notifier.setFourPointTwoField("cardRegister", QString());
        QCOMPARE(f.notifier.validateFourPointTwo(), !shown);
        QCOMPARE(f.dialogs.shown.size(), shown ? 1 : 0);
        if (shown) {
            const AlertDialog &dialog = f.dialogs.shown.constFirst();
            QCOMPARE(dialog.title, QStringLiteral("Thông báo"));
            QCOMPARE(dialog.paragraphs, QStringList{QStringLiteral("Vui lòng chọn một loại thẻ")});
            QCOMPARE(dialog.buttons.size(), 1);
            QCOMPARE(dialog.buttons.at(0).title, QStringLiteral("Đồng ý"));
            f.dialogs.press(QStringLiteral("Đồng ý"));
        }
    }

    // A lead that kept a delivery at a branch, on a new run where the form marks the current
    // address: the delivery sent is the one marked and checked.
    void theDeliverySentIsTheOneMarked_data()
    {
        QTest::addColumn<bool>("leadAtHome");
        QTest::addColumn<int>("marked");
        QTest::addColumn<bool>("sentAtHome");
        QTest::newRow("lead at a branch, marked home") << false << 0 << true;
        QTest::newRow("lead at home, marked branch") << true << 1 << false;
    }

    void theDeliverySentIsTheOneMarked()
    {
        QFETCH(bool, leadAtHome);
        QFETCH(int, marked);
        QFETCH(bool, sentAtHome);
        Fixture f;
        f.notifier.setReceiveCardAt(marked);
        QJsonObject lead = lead42Data();
        lead.insert("isReceiveAtHome", leadAtHome);
        f.load42(lead);
        f.notifier.chooseOpenPrimeCard(0);
        f.notifier.chooseVirtualCard(0);
        f.server.expect("POST", fourPointTwoPath, {200, accepted});
        awaitTask(f.notifier.submitFourPointTwo());
        QCOMPARE(f.body(f.server.requests().size() - 1).value("isReceiveAtHome").toBool(!sentAtHome), sentAtHome);
    }

    void theSecurityQuestionShownIsTheOneSent_data()
    {
        QTest::addColumn<QString>("leadQuestion");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("held");
        QTest::newRow("a known question") << "SQS" << 1 << "SQS";
        QTest::newRow("none yet") << "" << 0 << "SQM";
        QTest::newRow("one the form does not know") << "SQX" << 0 << "SQM";
    }

    void theSecurityQuestionShownIsTheOneSent()
    {
        QFETCH(QString, leadQuestion);
        QFETCH(int, shown);
        QFETCH(QString, held);
        Fixture f;
        QCOMPARE(f.notifier.selectedQuestionIndex(), 0);
        QJsonObject lead = lead42Data();
        lead.insert("secretQuestion", leadQuestion);
        f.load42(lead);
        QCOMPARE(f.notifier.selectedQuestionIndex(), shown);
        QCOMPARE(f.notifier.fourPointTwoRequestModel()->secretQuestion, held);
        f.notifier.chooseSecretQuestion(1 - shown);
        QCOMPARE(f.notifier.selectedQuestionIndex(), 1 - shown);
        f.notifier.chooseSecretQuestion(2); // no such question
        QCOMPARE(f.notifier.selectedQuestionIndex(), 1 - shown);
    }

    void placePicksWriteTheirLevel_data()
    {
        QTest::addColumn<QString>("address"); // residential, current or home
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("codeField");
        QTest::addColumn<QString>("nameField");
        QTest::addColumn<QByteArray>("clearedError"); // the error flag the pick clears, if any
        using N = EKycStepFourNotifier;
        QTest::newRow("residential city") << "residential" << int(N::City) << "residentialProvinceCode"
                                          << "residentialProvince" << QByteArray();
        QTest::newRow("residential ward") << "residential" << int(N::Ward) << "residentialWardCode"
                                          << "residentialWard" << QByteArray();
        QTest::newRow("current district") << "current" << int(N::District) << "currentDistrictCode"
                                          << "currentDistrict" << QByteArray("currentFourPointOneDistrictError");
        QTest::newRow("home city") << "home" << int(N::City) << "receiveAtHomeProvinceCode"
                                   << "receiveAtHomeProvince" << QByteArray("isReceiveAtCurrentAddressProvinceError");
        QTest::newRow("home ward") << "home" << int(N::Ward) << "receiveAtHomeWardsCode"
                                   << "receiveAtHomeWards" << QByteArray("isReceiveAtCurrentAddressWardError");
    }

    void placePicksWriteTheirLevel()
    {
        QFETCH(QString, address);
        QFETCH(int, level);
        QFETCH(QString, codeField);
        QFETCH(QString, nameField);
        QFETCH(QByteArray, clearedError);
        Fixture f;
        f.load41();
        f.load42(lead42Data());
        const auto pick = [&](int pickedLevel) {
            if (address == u"residential")
                f.notifier.pickResidentialPlace(pickedLevel, "99", QStringLiteral("Nơi mới"));
            else if (address == u"current")
                f.notifier.pickCurrentPlace(pickedLevel, "99", QStringLiteral("Nơi mới"));
            else
                f.notifier.pickHomePlace(pickedLevel, "99", QStringLiteral("Nơi mới"));
        };
        const char *form = address == u"home" ? "fourPointTwoRequest" : "fourPointOneRequest";
        if (!clearedError.isEmpty()) {
            // Raise the flag through a failed check first.
            f.notifier.setFourPointOneField("isUseCurAddress", false);
            f.notifier.setFourPointOneField("currentDistrictCode", "");
            f.notifier.setFourPointTwoField("receiveAtHomeProvinceCode", "");
            f.notifier.setFourPointTwoField("receiveAtHomeWardsCode", "");
            f.notifier.setOpenPrimeCard(0);
            f.notifier.validateFourPointTwo();
            if (address == u"home")
                QVERIFY(f.notifier.property(clearedError).toBool());
        }
        const QVariantMap before = f.notifier.property(form).toMap();
        pick(7); // no such level: nothing changes
        QCOMPARE(f.notifier.property(form).toMap(), before);
        pick(level);
        const QVariantMap after = f.notifier.property(form).toMap();
        QCOMPARE(after.value(codeField).toString(), "99");
        QCOMPARE(after.value(nameField).toString(), QStringLiteral("Nơi mới"));
        if (!clearedError.isEmpty())
            QCOMPARE(f.notifier.property(clearedError).toBool(), false);
        // The permanent address picker restores from the lead: it holds the pick too.
        if (address == u"residential")
            QCOMPARE(f.notifier.property("leadInfo41").toMap().value(codeField).toString(), "99");
    }

    void theCardListIsAwaitedUntilItEnds_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("answered") << 200;
        QTest::newRow("failed") << 500;
    }

    void theCardListIsAwaitedUntilItEnds()
    {
        QFETCH(int, status);
        Fixture f;
        f.server.expect("GET", cardsPath, {status, status == 200 ? cards({"A"}) : QByteArray("{}")});
        bool awaitedSeen = false;
        QObject::connect(&f.notifier, &ChangeNotifier::changed,
                         [&] { awaitedSeen = awaitedSeen || f.notifier.isLoadingListCards(); });
        awaitTask(f.notifier.getListCards());
        QVERIFY(awaitedSeen);
        QVERIFY(!f.notifier.isLoadingListCards());
    }

    void submitFourPointTwoWithoutACard()
    {
        Fixture f;
        f.fillFourPointTwo();
        f.loadCards({"A", "B"});
        f.notifier.setOpenPrimeCard(1);
        f.notifier.setFourPointTwoField("isRegisterCard", false);
        f.server.expect("POST", fourPointTwoPath, {200, accepted});
        awaitTask(f.notifier.submitFourPointTwo());
        const QJsonObject sent = f.body(f.server.requests().size() - 1);
        QCOMPARE(sent.value("isRegisterCard").toBool(true), false);
        QCOMPARE(sent.value("isRegisterCardVirtual").toBool(true), false);
        for (const char *field : {"cardRegister", "answerQuestion", "receiveAtHomeDetail", "receiveAtHomeDistrict",
                                  "receiveAtHomeDistrictCode", "receiveAtHomeProvince", "receiveAtHomeProvinceCode",
                                  "receiveAtHomeWards", "receiveAtHomeWardsCode"})
            QCOMPARE(sent.value(field).toString("absent"), QString());
        QCOMPARE(sent.value("secretQuestion").toString(), "SQS");
        QCOMPARE(sent.value("isReceiveAtHome").toBool(), true);
        QCOMPARE(sent.value("receiveCardBranchCode").toString(), "VN0010001");
        QCOMPARE(sent.value("receiveCardBranchName").toString(), QStringLiteral("Chi nhánh Ba Đình"));
        QCOMPARE(sent.value("receiveCardBranchProvinceCode").toString(), "01");
        // The holder keeps the card choices for a customer who comes back.
        const FourPointTwoRequestModel *kept = f.notifier.fourPointTwoRequestModel();
        QCOMPARE(kept->cardRegister, "A");
        QCOMPARE(kept->answerQuestion, QStringLiteral("Kim Liên"));
        QVERIFY(kept->isRegisterCardVirtual);
        QCOMPARE(f.navigator.steps,
                 (QList<RecordingNavigator::Step>{
                     {RecordingNavigator::Move::Open, Routes::screen(Screen::Id::EKycStepFourConfirm)}}));
    }

    void introducerLookup_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("answer"); // empty: no lookup
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        QTest::newRow("3 characters") << "ABC" << QByteArray() << ""
                                      << "";
        QTest::newRow("7 characters") << "ABCDEFG" << QByteArray() << ""
                                      << "";
        QTest::newRow("4 characters, unknown")
            << "AB12" << answer({{"name", ""}}) << "" << QStringLiteral("Mã DAO Không chính xác");
        QTest::newRow("6 characters, known")
            << "AB1234" << answer({{"name", "Trần Thị B"}}) << QStringLiteral("Trần Thị B") << "";
    }

    void introducerLookup()
    {
        QFETCH(QString, code);
        QFETCH(QByteArray, answer);
        QFETCH(QString, name);
        QFETCH(QString, error);
        Fixture f;
        f.load42();
        const qsizetype before = f.server.requests().size();
        if (!answer.isEmpty())
            f.server.expect("GET", daoPath + code.toUtf8(), {200, answer});
        f.notifier.setDaoNumber(code);
        f.notifier.daoFieldLostFocus();
        f.timers.advance(699ms);
        QCOMPARE(f.server.requests().size(), before);
        f.changed.clear();
        f.timers.advance(1ms);
        QTRY_VERIFY(f.changed.count() > 0);
        QCOMPARE(f.server.requests().size(), before + (answer.isEmpty() ? 0 : 1));
        QCOMPARE(f.notifier.daoName(), name);
        QCOMPARE(f.notifier.errorDao(), error);
        QCOMPARE(f.notifier.fourPointTwoRequestModel()->daoCode, code);
    }

    void introducerLookupRunsOncePerBurst()
    {
        Fixture f;
        f.load42();
        f.server.expect("GET", daoPath + "AB12", {200, answer({{"name", "Trần Thị B"}})});
        f.notifier.setDaoNumber("AB1");
        f.notifier.daoFieldLostFocus();
        f.timers.advance(400ms);
        f.notifier.setDaoNumber("AB12");
        f.notifier.daoFieldLostFocus();
        f.timers.advance(699ms);
        QCOMPARE(f.timers.activeTimers(), 1);
        f.timers.advance(1ms);
        QTRY_COMPARE(f.notifier.daoName(), QStringLiteral("Trần Thị B"));
        QCOMPARE(f.server.pendingAnswers(), 0);
    }

    void introducerLookupFailure()
    {
        Fixture f;
        f.load42();
        f.notifier.setDaoNumber("AB12");
        f.server.expect("GET", daoPath + "AB12", {200, answer({{"name", ""}})});
        awaitTask(f.notifier.getDAO());
        QCOMPARE(f.notifier.errorDao(), QStringLiteral("Mã DAO Không chính xác"));
        f.notifier.setDaoNumber("ZZ99");
        f.server.expect("GET", daoPath + "ZZ99", {500, "{}"});
        awaitTask(f.notifier.getDAO());
        QCOMPARE(f.notifier.daoName(), QString());
        QCOMPARE(f.notifier.errorDao(), QString());
        QCOMPARE(f.notifier.fourPointTwoRequestModel()->daoCode, "AB12");
    }

    void fieldWritesRefuseWhatTheRecordCannotHold()
    {
        Fixture f;
        QVERIFY(!f.notifier.setFourPointTwoField("daoCode", "X")); // not loaded
        f.load42();
        QVERIFY(!f.notifier.setFourPointTwoField("noSuchField", "X"));
        QVERIFY(!f.notifier.setFourPointTwoField("isRegisterCard", "yes"));
        QVERIFY(f.notifier.setFourPointTwoField("isRegisterCard", false));
        QCOMPARE(f.notifier.fourPointTwoRequestModel()->isRegisterCard, false);
        QCOMPARE(f.notifier.fourPointTwoRequestModel()->userNameRegisterOrlune, "nguyenvana");
        f.load41();
        QVERIFY(f.notifier.setLeadInfo41Field("residentialProvinceCode", "79"));
        QCOMPARE(f.notifier.leadInfoResponseModel41()->data.residentialProvinceCode, "79");
        QCOMPARE(f.notifier.property("leadInfo41").toMap().value("residentialProvinceCode").toString(), "79");
    }
};

QTEST_GUILESS_MAIN(StepFourNotifierTest)
#include "tst_step_four_notifier.moc"
