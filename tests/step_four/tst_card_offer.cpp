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

class CardOfferTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cardListFailureKeepsTheList()
    {
        Fixture f;
        f.loadCards({"A", "B"});
        f.server.expect("GET", cardsPath, {500, "{}"});
        awaitTask(f.notifier.cards().getListCards());
        QCOMPARE(f.notifier.cards().listCards().size(), 2);
        QCOMPARE(f.notifier.cards().property("listCards").toList().at(1).toMap().value("cardType").toString(), "B");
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
        QObject::connect(&f.notifier.cards(), &CardOffer::loadingChanged,
                         [&] { awaitedSeen = awaitedSeen || f.notifier.isLoadingListCards(); });
        awaitTask(f.notifier.cards().getListCards());
        QVERIFY(awaitedSeen);
        QVERIFY(!f.notifier.isLoadingListCards());
    }
};

QTEST_GUILESS_MAIN(CardOfferTest)
#include "tst_card_offer.moc"
