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

class IntroducerLookupTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
        f.notifier.introducer().setDaoNumber(code);
        f.notifier.introducer().daoFieldLostFocus();
        f.timers.advance(699ms);
        QCOMPARE(f.server.requests().size(), before);
        QSignalSpy changed{&f.notifier.introducer(), &IntroducerLookup::changed};
        f.timers.advance(1ms);
        QTRY_VERIFY(changed.count() > 0);
        QCOMPARE(f.server.requests().size(), before + (answer.isEmpty() ? 0 : 1));
        QCOMPARE(f.notifier.introducer().daoName(), name);
        QCOMPARE(f.notifier.introducer().errorDao(), error);
        QCOMPARE(f.notifier.fourPointTwo().fourPointTwoRequestModel()->daoCode, code);
    }

    void introducerLookupRunsOncePerBurst()
    {
        Fixture f;
        f.load42();
        f.server.expect("GET", daoPath + "AB12", {200, answer({{"name", "Trần Thị B"}})});
        f.notifier.introducer().setDaoNumber("AB1");
        f.notifier.introducer().daoFieldLostFocus();
        f.timers.advance(400ms);
        f.notifier.introducer().setDaoNumber("AB12");
        f.notifier.introducer().daoFieldLostFocus();
        f.timers.advance(699ms);
        QCOMPARE(f.timers.activeTimers(), 1);
        f.timers.advance(1ms);
        QTRY_COMPARE(f.notifier.introducer().daoName(), QStringLiteral("Trần Thị B"));
        QCOMPARE(f.server.pendingAnswers(), 0);
    }

    void introducerLookupFailure()
    {
        Fixture f;
        f.load42();
        f.notifier.introducer().setDaoNumber("AB12");
        f.server.expect("GET", daoPath + "AB12", {200, answer({{"name", ""}})});
        awaitTask(f.notifier.introducer().getDAO());
        QCOMPARE(f.notifier.introducer().errorDao(), QStringLiteral("Mã DAO Không chính xác"));
        f.notifier.introducer().setDaoNumber("ZZ99");
        f.server.expect("GET", daoPath + "ZZ99", {500, "{}"});
        awaitTask(f.notifier.introducer().getDAO());
        QCOMPARE(f.notifier.introducer().daoName(), QString());
        QCOMPARE(f.notifier.introducer().errorDao(), QString());
        QCOMPARE(f.notifier.fourPointTwo().fourPointTwoRequestModel()->daoCode, "AB12");
    }
};

QTEST_GUILESS_MAIN(IntroducerLookupTest)
#include "tst_introducer_lookup.moc"
