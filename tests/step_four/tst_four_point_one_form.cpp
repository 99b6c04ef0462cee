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

class FourPointOneFormTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void load41MapsTheLead()
    {
        Fixture f;
        f.load41();
        QCOMPARE(f.server.requests().size(), 3);
        QVERIFY(f.notifier.isLoadedLeadInfo41());
        const FourPointOneRequestModel *r = f.notifier.fourPointOne().fourPointOneRequestModel();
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
        QCOMPARE(f.notifier.places().provinceInfos().at(0).provinceName, QStringLiteral("Hà Nội"));
        QCOMPARE(f.notifier.places().provinceInfosHasBrannch().at(0).provinceName,
                 QStringLiteral("Hà Nội (chi nhánh)"));
        QCOMPARE(f.notifier.fourPointOne().property("fourPointOneRequest").toMap().value("currentWardCode").toString(),
                 "26740");
        // The pickers take the typed list as it is.
        QCOMPARE(f.notifier.places().property("provinceInfos").value<QList<ProvinceInfos>>().at(0).provinceName,
                 QStringLiteral("Hà Nội"));
        QCOMPARE(f.placesSpy.count(), 2);
    }

    void load41FailureEndsQuietly()
    {
        Fixture f;
        f.server.expect("GET", lead41Path, {500, "{}"});
        awaitTask(f.notifier.fourPointOne().loadLeadInfo41());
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
        f.notifier.fourPointOne().enterFourPointOne();
        QTRY_VERIFY(f.notifier.fourPointOne().fourPointOneLoadFailed());
        QVERIFY(!f.notifier.isLoadedLeadInfo41());

        for (int step = 0; step < 3; ++step)
            f.server.expect("GET", steps.at(step), {200, answers.at(step)});
        f.notifier.fourPointOne().retryFourPointOne();
        f.notifier.fourPointOne().retryFourPointOne();
        QVERIFY(!f.notifier.fourPointOne().fourPointOneLoadFailed());
        QTRY_VERIFY(f.notifier.isLoadedLeadInfo41());
        f.notifier.fourPointOne().retryFourPointOne();
        QCOMPARE(f.server.requests().size(), failingStep + 1 + 3);
        QCOMPARE(f.server.pendingAnswers(), 0);
        QVERIFY(!f.notifier.fourPointOne().fourPointOneLoadFailed());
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
            f.notifier.fourPointOne().setSelectedUsesIndex(picked);
        f.load41(lead41("0", leadUses));
        QCOMPARE(f.notifier.fourPointOne().selectedUsesIndex(), shown);
        QCOMPARE(f.notifier.fourPointOne().fourPointOneRequestModel()->uses, sent);
        f.notifier.fourPointOne().setSelectedUsesIndex(4);
        QCOMPARE(f.notifier.fourPointOne().fourPointOneRequestModel()->uses, "CASH_FLOW");
        f.notifier.fourPointOne().setSelectedUsesIndex(5);
        QCOMPARE(f.notifier.fourPointOne().selectedUsesIndex(), 4);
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
            f.notifier.fourPointOne().checkUsePermantAddressAsCurrentAddress();
        QCOMPARE(f.notifier.fourPointOne().fourPointOneRequestModel()->isUseCurAddress, switchOn);
        f.load41();
        QCOMPARE(f.notifier.fourPointOne().usePermantAddressAsCurrentAddress(), switchOn);
        QCOMPARE(f.notifier.fourPointOne().fourPointOneRequestModel()->isUseCurAddress, switchOn);
        f.notifier.fourPointOne().checkUsePermantAddressAsCurrentAddress();
        QCOMPARE(f.notifier.fourPointOne().usePermantAddressAsCurrentAddress(), !switchOn);
        QCOMPARE(f.notifier.fourPointOne().fourPointOneRequestModel()->isUseCurAddress, !switchOn);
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
        QVERIFY(!f.notifier.fourPointOne().validateFourPointOne()); // nothing loaded yet
        f.load41();
        f.notifier.fourPointOne().setUsePermantAddressAsCurrentAddress(useCurAddress);
        if (!field.isEmpty())
            QVERIFY(writeField(*f.notifier.fourPointOne().fourPointOneRequestModel(), field, QString()));
        QCOMPARE(f.notifier.fourPointOne().validateFourPointOne(), valid);
        QCOMPARE(f.notifier.fourPointOne().errors().errorGender, genderError);
    }

    void submitFourPointOneSendsThePermanentAddressAsCurrent()
    {
        Fixture f;
        f.load41();
        f.notifier.fourPointOne().setUsePermantAddressAsCurrentAddress(false);
        f.notifier.fourPointOne().setUsePermantAddressAsCurrentAddress(true);
        writeField(*f.notifier.fourPointOne().fourPointOneRequestModel(), "currentWardCode", QString());
        f.server.expect("POST", fourPointOnePath, {200, accepted});
        awaitTask(f.notifier.fourPointOne().submitFourPointOne());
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
        awaitTask(f.notifier.fourPointOne().submitFourPointOne());
        QCOMPARE(f.server.requests().size(), 3);
        QCOMPARE(f.toastsShown(), (QList<ShownToast>{{QStringLiteral("Vui lòng nhập đầy đủ thông tin"), true}}));
        QVERIFY(f.notifier.fourPointOne().errors().errorGender);
    }
};

QTEST_GUILESS_MAIN(FourPointOneFormTest)
#include "tst_four_point_one_form.moc"
