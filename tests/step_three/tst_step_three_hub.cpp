#include <QTest>
class StepThreeHubTest : public QObject {
    Q_OBJECT
};
QTEST_MAIN(StepThreeHubTest)
#include "tst_step_three_hub.moc"
