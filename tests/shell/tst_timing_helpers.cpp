#include "support/manual_timer_source.h"
#include "utils/throttler.h"

#include <QTest>

using namespace ekyc;

using namespace std::chrono_literals;

// Calls arrive at the given times (ms); the test records at which time each action ran.
class TimingHelpersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void throttler_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<QList<int>>("callsAt");
        QTest::addColumn<QList<int>>("ranAt");
        QTest::newRow("300ms: 0, 100, 350 run the first and third")
            << 300 << QList<int>{0, 100, 350} << QList<int>{0, 350};
        QTest::newRow("a call exactly at the interval runs") << 300 << QList<int>{0, 300} << QList<int>{0, 300};
        QTest::newRow("one ms early is dropped") << 300 << QList<int>{0, 299} << QList<int>{0};
        QTest::newRow("a dropped call does not extend the interval")
            << 1000 << QList<int>{0, 900, 1000} << QList<int>{0, 1000};
    }

    void throttler()
    {
        QFETCH(int, interval);
        QFETCH(QList<int>, callsAt);
        QFETCH(QList<int>, ranAt);
        ManualTimerSource clock;
        Throttler throttler(std::chrono::milliseconds(interval), clock);
        QList<int> ran;
        for (int at : callsAt) {
            clock.advance(std::chrono::milliseconds(at) - clock.now());
            throttler.run([&] { ran << int(clock.now().count()); });
        }
        QCOMPARE(ran, ranAt);
    }

    void throttlerDisposeLetsTheNextCallRun()
    {
        ManualTimerSource clock;
        Throttler throttler(300ms, clock);
        int runs = 0;
        throttler.run([&] { ++runs; });
        throttler.dispose();
        QCOMPARE(clock.activeTimers(), 0);
        throttler.run([&] { ++runs; });
        QCOMPARE(runs, 2);
    }

    void debouncer_data()
    {
        QTest::addColumn<QList<int>>("callsAt");
        QTest::addColumn<QList<int>>("ranAt"); // pairs: index of the call that ran, time
        QTest::newRow("0, 500, 1000: only the third, at 1700") << QList<int>{0, 500, 1000} << QList<int>{2, 1700};
        QTest::newRow("calls further apart each run") << QList<int>{0, 800} << QList<int>{0, 700, 1, 1500};
        QTest::newRow("a single call runs after 700") << QList<int>{50} << QList<int>{0, 750};
    }

    void debouncer()
    {
        QFETCH(QList<int>, callsAt);
        QFETCH(QList<int>, ranAt);
        ManualTimerSource clock;
        Debouncer debouncer(700ms, clock);
        QList<int> ran;
        for (int i = 0; i < callsAt.size(); ++i) {
            clock.advance(std::chrono::milliseconds(callsAt[i]) - clock.now());
            debouncer.run([&ran, &clock, i] { ran << i << int(clock.now().count()); });
        }
        clock.advance(10s);
        QCOMPARE(ran, ranAt);
    }

    void debouncerDisposeDropsThePendingAction()
    {
        ManualTimerSource clock;
        Debouncer debouncer(700ms, clock);
        bool ran = false;
        debouncer.run([&] { ran = true; });
        debouncer.dispose();
        clock.advance(1s);
        QVERIFY(!ran);
    }
};

QTEST_GUILESS_MAIN(TimingHelpersTest)
#include "tst_timing_helpers.moc"
