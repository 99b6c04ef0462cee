#include "shell/dialog_service.h"
#include "shell/navigator.h"
#include "shell/routes.h"

#include <QSignalSpy>
#include <QTest>

using namespace ekyc;

namespace {

// Every screen has a view except the ones listed.
StackNavigator::ViewResolver viewsExcept(QList<Screen::Id> missing)
{
    return [missing](Screen::Id id) {
        return missing.contains(id) ? QUrl() : QUrl(QStringLiteral("qrc:/views/") + Screen::viewPath(id));
    };
}

QStringList screens(const StackNavigator &navigator)
{
    QStringList names;
    for (const Route &route : navigator.stack())
        names << Screen::name(route.screen);
    return names;
}

} // namespace

class NavigatorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void movesKeepTheStackAndTellTheView()
    {
        StackNavigator navigator(viewsExcept({}));
        QSignalSpy pushed(&navigator, &StackNavigator::pushRequested);
        QSignalSpy replaced(&navigator, &StackNavigator::replaceRequested);
        QSignalSpy popped(&navigator, &StackNavigator::popRequested);

        navigator.start(Routes::stepOne());
        navigator.open(Routes::otp(OtpType::StepOne, QStringLiteral("LEAD-09")));
        QCOMPARE(pushed.count(), 2);
        QCOMPARE(pushed.last().at(0).toUrl(), QUrl(QStringLiteral("qrc:/views/ekyc_otp/EKycOtp.qml")));
        const QVariantMap otpArguments = pushed.last().at(1).toMap();
        QCOMPARE(otpArguments.value(QStringLiteral("otpType")).toString(), QStringLiteral("OTP_STEP_ONE"));
        QCOMPARE(otpArguments.value(QStringLiteral("leadCode")).toString(), QStringLiteral("LEAD-09"));

        navigator.replace(Routes::stepTwo(QStringLiteral("3-1")));
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(screens(navigator), (QStringList{"EKycStepOne", "EKycStepTwo"}));
        QCOMPARE(navigator.stack().last().arguments.value(QStringLiteral("lastStep")).toString(),
                 QStringLiteral("3-1"));

        navigator.open(Routes::screen(Screen::Id::EKycStepThree));
        navigator.close();
        QCOMPARE(popped.count(), 1);
        QCOMPARE(navigator.currentScreen(), QStringLiteral("EKycStepTwo"));
    }

    void closeToFirstKeepsOnlyTheFirstScreen()
    {
        StackNavigator navigator(viewsExcept({}));
        QSignalSpy toFirst(&navigator, &StackNavigator::popToFirstRequested);
        navigator.start(Routes::stepOne());
        navigator.open(Routes::stepTwo({}));
        navigator.open(Routes::screen(Screen::Id::EKycStepThree));
        navigator.closeToFirst();
        QCOMPARE(toFirst.count(), 1);
        QCOMPARE(screens(navigator), QStringList{"EKycStepOne"});
    }

    void closingTheFirstScreenClosesTheModule()
    {
        StackNavigator navigator(viewsExcept({}));
        QSignalSpy popped(&navigator, &StackNavigator::popRequested);
        QSignalSpy closedModule(&navigator, &StackNavigator::moduleCloseRequested);
        navigator.start(Routes::stepOne());
        navigator.close();
        QCOMPARE(popped.count(), 0);
        QCOMPARE(closedModule.count(), 1);
        QCOMPARE(navigator.depth(), 1);
    }

    void aScreenWithoutViewLeavesTheCustomerWhereTheyAre_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("open") << false;
        QTest::newRow("replace") << true;
    }

    void aScreenWithoutViewLeavesTheCustomerWhereTheyAre()
    {
        QFETCH(bool, replace);
        StackNavigator navigator(viewsExcept({Screen::Id::EKycStepThree}));
        navigator.start(Routes::stepOne());
        QSignalSpy changed(&navigator, &StackNavigator::stackChanged);
        QSignalSpy missingView(&navigator, &StackNavigator::viewMissing);

        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("EKycStepThree.*not part of this build"));
        const Route missing = Routes::screen(Screen::Id::EKycStepThree);
        replace ? navigator.replace(missing) : navigator.open(missing);

        QCOMPARE(changed.count(), 0);
        QCOMPARE(screens(navigator), QStringList{"EKycStepOne"});
        QCOMPARE(missingView.count(), 1);
        QCOMPARE(missingView.first().first().toString(), QStringLiteral("EKycStepThree"));
    }

    void moduleResourcesResolveOnlyExistingViews()
    {
        const auto resolve = StackNavigator::moduleResources(QStringLiteral("/no-such-module"));
        QVERIFY(resolve(Screen::Id::EKycStepOne).isEmpty());
    }

    void viewPathsFollowTheFeatureFolders_data()
    {
        QTest::addColumn<Screen::Id>("screen");
        QTest::addColumn<QString>("path");
        QTest::newRow("step one") << Screen::Id::EKycStepOne << "step_one/EKycStepOne.qml";
        QTest::newRow("otp") << Screen::Id::EKycOtp << "ekyc_otp/EKycOtp.qml";
        QTest::newRow("step two") << Screen::Id::EKycStepTwo << "step_two/EKycStepTwo.qml";
        QTest::newRow("liveness") << Screen::Id::EKycStepThreeLiveness << "step_three/EKycStepThreeLiveness.qml";
        QTest::newRow("contract") << Screen::Id::EKycContract << "step_four/EKycContract.qml";
        QTest::newRow("success") << Screen::Id::EKycSuccess << "success/EKycSuccess.qml";
    }

    void viewPathsFollowTheFeatureFolders()
    {
        QFETCH(Screen::Id, screen);
        QFETCH(QString, path);
        QCOMPARE(Screen::viewPath(screen), path);
    }

    void dialogButtonClosesBeforeItsAction()
    {
        ModalDialogService dialogs;
        bool visibleDuringAction = true;
        int actions = 0;
        dialogs.showAlert({QStringLiteral("k"),
                           QStringLiteral("Thông báo"),
                           {QStringLiteral("một"), QStringLiteral("hai")},
                           {{QStringLiteral("Đồng ý"),
                             [&] {
                                 visibleDuringAction = dialogs.visible();
                                 ++actions;
                             }},
                            {QStringLiteral("Hủy"), {}}}});
        QVERIFY(dialogs.visible());
        QCOMPARE(dialogs.buttonTitles(), (QStringList{"Đồng ý", "Hủy"}));
        QCOMPARE(dialogs.paragraphs().size(), 2);

        dialogs.press(0);
        QCOMPARE(actions, 1);
        QVERIFY(!visibleDuringAction);
        QVERIFY(!dialogs.visible());

        dialogs.press(0); // nothing open any more
        QCOMPARE(actions, 1);
    }
};

QTEST_GUILESS_MAIN(NavigatorTest)
#include "tst_navigator.moc"
