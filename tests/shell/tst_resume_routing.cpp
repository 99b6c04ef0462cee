#include "shell/resume_routing.h"
#include "shell/routes.h"
#include "support/recording_shell.h"

#include <QTest>

using namespace ekyc;

using Move = RecordingNavigator::Move;
using Step = RecordingNavigator::Step;

Q_DECLARE_METATYPE(ResumeFrom)

class ResumeRoutingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void routes_data()
    {
        QTest::addColumn<ResumeFrom>("from");
        QTest::addColumn<QString>("lastStep");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QList<Step>>("expected");

        const auto phone = ResumeFrom::PhoneVerified;
        const auto stepTwo = ResumeFrom::StepTwoConfirmed;
        const auto replaceBy = [](const Route &r) { return QList<Step>{{Move::Replace, r}}; };
        const auto openOn = [](const Route &r) { return QList<Step>{{Move::Open, r}}; };
        const Route three = Routes::screen(Screen::Id::EKycStepThree);
        const Route fourOne = Routes::screen(Screen::Id::EKycStepFourPointOne);
        const Route fourTwo = Routes::screen(Screen::Id::EKycStepFourPointTwo);
        const QList<Step> stay;

        // Special account type wins over any code, the code travels on unchanged.
        QTest::newRow("SPECIAL with 3-3") << phone << "3-3"
                                          << "SPECIAL" << replaceBy(Routes::stepTwo("3-3"));
        QTest::newRow("special lower case") << phone << "4-1"
                                            << "special" << replaceBy(Routes::stepTwo("4-1"));
        QTest::newRow("Special padded") << phone << "2"
                                        << "  Special\t" << replaceBy(Routes::stepTwo("2"));
        QTest::newRow("special with empty code") << phone << ""
                                                 << "special" << replaceBy(Routes::stepTwo(""));
        QTest::newRow("special with unknown code") << phone << "9"
                                                   << "SPECIAL" << replaceBy(Routes::stepTwo("9"));
        QTest::newRow("special ignored after step two") << stepTwo << "3-3"
                                                        << "SPECIAL" << openOn(fourOne);
        QTest::newRow("other type") << phone << "1"
                                    << "NORMAL" << replaceBy(Routes::stepTwo(""));

        QTest::newRow("empty after phone") << phone << ""
                                           << "" << replaceBy(Routes::stepTwo(""));
        QTest::newRow("empty after step two") << stepTwo << ""
                                              << "" << openOn(three);

        QTest::newRow("1") << phone << "1"
                           << "" << replaceBy(Routes::stepTwo(""));
        QTest::newRow("1x routes like 1") << phone << "1x"
                                          << "" << replaceBy(Routes::stepTwo(""));
        QTest::newRow("1 from step two opens a fresh step two") << stepTwo << "1"
                                                                << "" << openOn(Routes::stepTwo(""));
        QTest::newRow("2") << phone << "2"
                           << "" << replaceBy(three);
        QTest::newRow("2-9 routes like 2") << stepTwo << "2-9"
                                           << "" << openOn(three);
        QTest::newRow("3-0") << phone << "3-0"
                             << "" << replaceBy(three);
        QTest::newRow("3-1") << stepTwo << "3-1"
                             << "" << openOn(three);
        QTest::newRow("3-2") << phone << "3-2"
                             << "" << replaceBy(three);
        QTest::newRow("3-3") << phone << "3-3"
                             << "" << replaceBy(fourOne);
        QTest::newRow("3-3 from step two") << stepTwo << "3-3"
                                           << "" << openOn(fourOne);
        QTest::newRow("4-1") << phone << "4-1"
                             << "" << replaceBy(fourTwo);
        QTest::newRow("4-2") << stepTwo << "4-2"
                             << "" << openOn(fourTwo);

        QTest::newRow("3 alone") << phone << "3"
                                 << "" << stay;
        QTest::newRow("3-4") << phone << "3-4"
                             << "" << stay;
        QTest::newRow("4-3") << stepTwo << "4-3"
                             << "" << stay;
        QTest::newRow("3-3 with a blank") << phone << "3-3 "
                                          << "" << stay;
        QTest::newRow("5") << phone << "5"
                           << "" << stay;
        QTest::newRow("letters") << stepTwo << "abc"
                                 << "" << stay;
    }

    void routes()
    {
        QFETCH(ResumeFrom, from);
        QFETCH(QString, lastStep);
        QFETCH(QString, type);
        QFETCH(QList<Step>, expected);

        RecordingNavigator navigator;
        navigateResume(navigator, from, lastStep, type);
        QCOMPARE(navigator.steps, expected);
    }
};

QTEST_GUILESS_MAIN(ResumeRoutingTest)
#include "tst_resume_routing.moc"
