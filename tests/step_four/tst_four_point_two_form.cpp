#include "step_four_fixture.h"

#include <QJsonObject>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>

using namespace ekyc;

using namespace std::chrono_literals;

using namespace StepFourAnswers;

using StepFourTest::Fixture;
using StepFourTest::writeField;

class FourPointTwoFormTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
        const FourPointTwoRequestModel *r = f.notifier.fourPointTwo().fourPointTwoRequestModel();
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
        QCOMPARE(f.notifier.fourPointTwo().shouldEnableUserNameRegisterOrlune(), userNameExists);
        QCOMPARE(r->cardRegister, "LEAD_CARD");
        QCOMPARE(r->secretQuestion, "SQS");
        QCOMPARE(r->answerQuestion, QStringLiteral("Kim Liên"));
        QCOMPARE(r->receiveCardBranchName, QStringLiteral("Chi nhánh Ba Đình"));
        QCOMPARE(r->receiveCardBranchDistrictCode, "001");
        QCOMPARE(r->daoCode, "D01");
        QVERIFY(r->isRegisterCard && r->isRegisterCardVirtual && r->isReceiveAtHome);
        // The answers of the card questions are the customer's, not the lead's.
        QCOMPARE(f.notifier.fourPointTwo().openPrimeCard(), -1);
    }

    void load42FailureFailsAtTheFailingStep()
    {
        Fixture f;
        f.server.expect("GET", lead42Path, {200, answer(lead42Data())});
        f.server.expect("GET", placesPath, {500, "{}"});
        QVERIFY_THROWS_EXCEPTION(ApiError, awaitTask(f.notifier.fourPointTwo().loadLeadInfo42()));
        QVERIFY(!f.notifier.isLoadedLeadInfo42());
        QVERIFY(f.notifier.fourPointTwo().fourPointTwoRequestModel());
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
            writeField(*f.notifier.fourPointTwo().fourPointTwoRequestModel(), "cardRegister", "OLD2");
        }
        if (leadFirst) {
            f.load42();
            f.loadCards(offer);
        } else {
            f.loadCards(offer);
            f.load42();
        }
        QCOMPARE(f.notifier.fourPointTwo().fourPointTwoRequestModel()->cardRegister, cardType);
        QCOMPARE(f.notifier.fourPointTwo().selectedCardIndex(), offer.isEmpty() ? -1 : 0);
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
                writeField(*n.fourPointTwo().fourPointTwoRequestModel(), "userNameRegisterOrlune", value);
            else if (name == "email")
                writeField(*n.fourPointTwo().fourPointTwoRequestModel(), "emailRegisterOrlune", value);
            else if (name == "answer")
                writeField(*n.fourPointTwo().fourPointTwoRequestModel(), "answerQuestion", value);
            else if (name == "primeCard")
                n.fourPointTwo().chooseOpenPrimeCard(value.toInt());
            else if (name == "virtualCard")
                n.fourPointTwo().chooseVirtualCard(value.toInt());
            else if (name == "noCard") {
                n.fourPointTwo().chooseOpenPrimeCard(1);
                n.fourPointTwo().chooseVirtualCard(-1);
                for (const char *field : {"answerQuestion", "receiveAtHomeProvinceCode", "receiveAtHomeDetail"})
                    writeField(*n.fourPointTwo().fourPointTwoRequestModel(), field, QString());
            } else if (name == "atBranch") {
                n.fourPointTwo().chooseReceiveCardAt(1);
                for (const char *field : {"receiveAtHomeProvinceCode", "receiveAtHomeWardsCode", "receiveAtHomeDetail"})
                    writeField(*n.fourPointTwo().fourPointTwoRequestModel(), field, QString());
            } else
                QVERIFY(writeField(*n.fourPointTwo().fourPointTwoRequestModel(), name, value));
        }
        QSignalSpy errorsChanged{&n.fourPointTwo(), &FourPointTwoForm::errorsChanged};
        f.toastSpy.clear();
        QCOMPARE(n.fourPointTwo().validateFourPointTwo(), valid);
        QVERIFY(errorsChanged.count() >= 1);
        const std::map<QString, QString> lines{{"errorUserName", n.fourPointTwo().errors().errorUserName},
                                               {"errorEmail", n.fourPointTwo().errors().errorEmail},
                                               {"errCardRegister", n.fourPointTwo().errors().errCardRegister},
                                               {"errorVirtualCard", n.fourPointTwo().errors().errorVirtualCard},
                                               {"errorAnswerQuestion", n.fourPointTwo().errors().errorAnswerQuestion}};
        const std::map<QString, bool> flags{
            {"provinceError", n.fourPointTwo().errors().isReceiveAtCurrentAddressProvinceError},
            {"districtError", n.fourPointTwo().errors().isReceiveAtCurrentAddressDistrictError},
            {"wardError", n.fourPointTwo().errors().isReceiveAtCurrentAddressWardError},
            {"addressError", n.fourPointTwo().errors().isReceiveAtCurrentAddressAddressError},
            {"branchError", n.fourPointTwo().errors().errorReceiveCardBrannchCode}};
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
        writeField(*f.notifier.fourPointTwo().fourPointTwoRequestModel(), "cardRegister", QString());
        QCOMPARE(f.notifier.fourPointTwo().validateFourPointTwo(), !shown);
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
        f.notifier.fourPointTwo().chooseReceiveCardAt(marked);
        QJsonObject lead = lead42Data();
        lead.insert("isReceiveAtHome", leadAtHome);
        f.load42(lead);
        f.notifier.fourPointTwo().chooseOpenPrimeCard(0);
        f.notifier.fourPointTwo().chooseVirtualCard(0);
        f.server.expect("POST", fourPointTwoPath, {200, accepted});
        awaitTask(f.notifier.fourPointTwo().submitFourPointTwo());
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
        QCOMPARE(f.notifier.fourPointTwo().selectedQuestionIndex(), 0);
        QJsonObject lead = lead42Data();
        lead.insert("secretQuestion", leadQuestion);
        f.load42(lead);
        QCOMPARE(f.notifier.fourPointTwo().selectedQuestionIndex(), shown);
        QCOMPARE(f.notifier.fourPointTwo().fourPointTwoRequestModel()->secretQuestion, held);
        f.notifier.fourPointTwo().chooseSecretQuestion(1 - shown);
        QCOMPARE(f.notifier.fourPointTwo().selectedQuestionIndex(), 1 - shown);
        f.notifier.fourPointTwo().chooseSecretQuestion(2); // no such question
        QCOMPARE(f.notifier.fourPointTwo().selectedQuestionIndex(), 1 - shown);
    }

    void placePicksWriteTheirLevel_data()
    {
        QTest::addColumn<QString>("address"); // residential, current or home
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("codeField");
        QTest::addColumn<QString>("nameField");
        QTest::addColumn<QByteArray>("clearedError"); // the delivery address error the pick clears, if any
        using N = EKycStepFourNotifier;
        QTest::newRow("residential city") << "residential" << int(N::City) << "residentialProvinceCode"
                                          << "residentialProvince" << QByteArray();
        QTest::newRow("residential ward") << "residential" << int(N::Ward) << "residentialWardCode"
                                          << "residentialWard" << QByteArray();
        QTest::newRow("current district") << "current" << int(N::District) << "currentDistrictCode"
                                          << "currentDistrict" << QByteArray();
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
                f.notifier.fourPointOne().pickResidentialPlace(pickedLevel, "99", QStringLiteral("Nơi mới"));
            else if (address == u"current")
                f.notifier.fourPointOne().pickCurrentPlace(pickedLevel, "99", QStringLiteral("Nơi mới"));
            else
                f.notifier.fourPointTwo().pickHomePlace(pickedLevel, "99", QStringLiteral("Nơi mới"));
        };
        const char *form = address == u"home" ? "fourPointTwoRequest" : "fourPointOneRequest";
        QObject &part = address == u"home" ? static_cast<QObject &>(f.notifier.fourPointTwo())
                                           : static_cast<QObject &>(f.notifier.fourPointOne());
        // The delivery address's error lines, by name.
        const auto errorFlag = [&] {
            const FourPointTwoErrors errors = f.notifier.fourPointTwo().errors();
            const QMetaObject &meta = FourPointTwoErrors::staticMetaObject;
            return meta.property(meta.indexOfProperty(clearedError)).readOnGadget(&errors).toBool();
        };
        if (!clearedError.isEmpty()) {
            // Raise the flag through a failed check first.
            writeField(*f.notifier.fourPointTwo().fourPointTwoRequestModel(), "receiveAtHomeProvinceCode", "");
            writeField(*f.notifier.fourPointTwo().fourPointTwoRequestModel(), "receiveAtHomeWardsCode", "");
            f.notifier.fourPointTwo().chooseOpenPrimeCard(0);
            f.notifier.fourPointTwo().validateFourPointTwo();
            QVERIFY(errorFlag());
        }
        const QVariantMap before = part.property(form).toMap();
        pick(7); // no such level: nothing changes
        QCOMPARE(part.property(form).toMap(), before);
        pick(level);
        const QVariantMap after = part.property(form).toMap();
        QCOMPARE(after.value(codeField).toString(), "99");
        QCOMPARE(after.value(nameField).toString(), QStringLiteral("Nơi mới"));
        if (!clearedError.isEmpty())
            QCOMPARE(errorFlag(), false);
        // The permanent address picker restores from the lead: it holds the pick too.
        if (address == u"residential")
            QCOMPARE(f.notifier.fourPointOne().property("leadInfo41").toMap().value(codeField).toString(), "99");
    }

    void submitFourPointTwoWithoutACard()
    {
        Fixture f;
        f.fillFourPointTwo();
        f.loadCards({"A", "B"});
        f.notifier.fourPointTwo().chooseOpenPrimeCard(1);
        writeField(*f.notifier.fourPointTwo().fourPointTwoRequestModel(), "isRegisterCard", false);
        f.server.expect("POST", fourPointTwoPath, {200, accepted});
        awaitTask(f.notifier.fourPointTwo().submitFourPointTwo());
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
        const FourPointTwoRequestModel *kept = f.notifier.fourPointTwo().fourPointTwoRequestModel();
        QCOMPARE(kept->cardRegister, "A");
        QCOMPARE(kept->answerQuestion, QStringLiteral("Kim Liên"));
        QVERIFY(kept->isRegisterCardVirtual);
        QCOMPARE(f.navigator.steps,
                 (QList<RecordingNavigator::Step>{
                     {RecordingNavigator::Move::Open, Routes::screen(Screen::Id::EKycStepFourConfirm)}}));
    }
};

QTEST_GUILESS_MAIN(FourPointTwoFormTest)
#include "tst_four_point_two_form.moc"
