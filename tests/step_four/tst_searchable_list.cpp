#include "step_four/components/choose_address/ekyc_searchable_list_model.h"
#include "step_four/components/choose_address/searchable_filter.h"
#include "step_four/components/choose_address/searchable_list_page.h"
#include "step_four/components/choose_address/vietnamese_text.h"
#include "support/recording_shell.h"

#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace ekyc;

namespace {

const QList<EKycSearchableListModel> places{
    makeSearchableEntry(QStringLiteral("760"), QStringLiteral("Quận 1")),
    makeSearchableEntry(QStringLiteral("770"), QStringLiteral("Quận 3")),
    makeSearchableEntry(QStringLiteral("01"), QStringLiteral("Hà Nội")),
    makeSearchableEntry(QStringLiteral("HUE"), QStringLiteral("Huyện Đông Anh")),
};

QStringList namesOf(const QList<EKycSearchableListModel> &entries)
{
    QStringList names;
    for (const EKycSearchableListModel &entry : entries)
        names << entry.name;
    return names;
}

QStringList shownNames(const SearchableListPage &page)
{
    QStringList names;
    for (int row = 0; row < page.rowCount(); ++row)
        names << page.data(page.index(row), SearchableListPage::NameRole).toString();
    return names;
}

} // namespace

class TestSearchableList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void removesEveryGroupsMarks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bare");
        QTest::newRow("a") << u"àáạảãâầấậẩẫăằắặẳẵ"_qs << QString(17, u'a');
        QTest::newRow("A") << u"ÀÁẠẢÃÂẦẤẬẨẪĂẰẮẶẲẴ"_qs << QString(17, u'A');
        QTest::newRow("e") << u"èéẹẻẽêềếệểễ"_qs << QString(11, u'e');
        QTest::newRow("E") << u"ÈÉẸẺẼÊỀẾỆỂỄ"_qs << QString(11, u'E');
        QTest::newRow("o") << u"òóọỏõôồốộổỗơờớợởỡ"_qs << QString(17, u'o');
        QTest::newRow("O") << u"ÒÓỌỎÕÔỒỐỘỔỖƠỜỚỢỞỠ"_qs << QString(17, u'O');
        QTest::newRow("u") << u"ùúụủũưừứựửữ"_qs << QString(11, u'u');
        QTest::newRow("U") << u"ÙÚỤỦŨƯỪỨỰỬỮ"_qs << QString(11, u'U');
        QTest::newRow("i") << u"ìíịỉĩ"_qs << QString(5, u'i');
        QTest::newRow("I") << u"ÌÍỊỈĨ"_qs << QString(5, u'I');
        QTest::newRow("d") << u"đĐ"_qs << u"dD"_qs;
        QTest::newRow("y") << u"ỳýỵỷỹ"_qs << QString(5, u'y');
        QTest::newRow("Y") << u"ỲÝỴỶỸ"_qs << QString(5, u'Y');
        QTest::newRow("a place") << u"Thành phố Hồ Chí Minh"_qs << u"Thanh pho Ho Chi Minh"_qs;
        QTest::newRow("other letters stay") << u"Quận 1, ñ ç ü"_qs << u"Quan 1, ñ ç ü"_qs;
        // Only precomposed characters are replaced: a mark written after its letter stays.
        QTest::newRow("decomposed") << u"Quay la\u0323i"_qs << u"Quay la\u0323i"_qs;
        QTest::newRow("empty") << QString() << QString();
    }
    void removesEveryGroupsMarks()
    {
        QFETCH(QString, text);
        QFETCH(QString, bare);
        QCOMPARE(removeDiacritics(text), bare);
    }

    void anEntryKeepsItsNameAndCode()
    {
        QCOMPARE(makeSearchableEntry(QStringLiteral("01"), QStringLiteral("Hà Nội")),
                 (EKycSearchableListModel{QStringLiteral("01"), QStringLiteral("Hà Nội"), QStringLiteral("Ha Noi")}));
    }

    void filtersByUnsignedNameNameOrCode_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("upper case") << u"QUAN"_qs << QStringList{u"Quận 1"_qs, u"Quận 3"_qs};
        QTest::newRow("through the unsigned name") << u"ha noi"_qs << QStringList{u"Hà Nội"_qs};
        QTest::newRow("through the name") << u"Hà"_qs << QStringList{u"Hà Nội"_qs};
        QTest::newRow("marks on some letters only") << u"hà noi"_qs << QStringList{};
        QTest::newRow("a code") << u"77"_qs << QStringList{u"Quận 3"_qs};
        QTest::newRow("a code in another case") << u"hue"_qs << QStringList{u"Huyện Đông Anh"_qs};
        QTest::newRow("anywhere in the name") << u"ng a"_qs << QStringList{u"Huyện Đông Anh"_qs};
        QTest::newRow("nothing contains it") << u"Đà Nẵng"_qs << QStringList{};
        QTest::newRow("empty") << QString()
                               << QStringList{u"Quận 1"_qs, u"Quận 3"_qs, u"Hà Nội"_qs, u"Huyện Đông Anh"_qs};
    }
    void filtersByUnsignedNameNameOrCode()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        QCOMPARE(namesOf(filterEntries(places, query)), names);
        for (const EKycSearchableListModel &entry : places)
            QCOMPARE(passesSearch(entry, query), names.contains(entry.name));
    }

    // A name or a search text may come decomposed (each mark after its letter): both forms find
    // the same entries.
    void findsComposedAndDecomposedTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("found");
        const auto nfd = [](const QString &text) { return text.normalized(QString::NormalizationForm_D); };
        const QString haNoi = u"Hà Nội"_qs;
        const QString dongAnh = u"Huyện Đông Anh"_qs;
        QTest::newRow("composed name, bare text") << haNoi << u"ha noi"_qs << true;
        QTest::newRow("decomposed name, bare text") << nfd(haNoi) << u"ha noi"_qs << true;
        QTest::newRow("decomposed name, composed marks") << nfd(haNoi) << u"Hà"_qs << true;
        QTest::newRow("composed name, decomposed marks") << haNoi << nfd(u"Hà"_qs) << true;
        QTest::newRow("decomposed name, decomposed marks") << nfd(haNoi) << nfd(u"hà nội"_qs) << true;
        QTest::newRow("two marks on a letter, bare text") << nfd(dongAnh) << u"huyen dong"_qs << true;
        QTest::newRow("two marks on a letter, decomposed marks") << dongAnh << nfd(u"Huyện"_qs) << true;
        QTest::newRow("decomposed name, marks on some letters only") << nfd(haNoi) << u"hà noi"_qs << false;
        QTest::newRow("composed name, decomposed marks on some letters only") << haNoi << nfd(u"hà noi"_qs) << false;
    }
    void findsComposedAndDecomposedTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, query);
        QFETCH(bool, found);
        const EKycSearchableListModel entry = makeSearchableEntry(u"01"_qs, name);
        QCOMPARE(entry.name, name.normalized(QString::NormalizationForm_C));
        QCOMPARE(passesSearch(entry, query), found);
    }

    // One opening of the page, as the customer types, clears and picks.
    void thePageFiltersAtEveryChange()
    {
        RecordingNavigator navigator;
        SearchableListPage page(places, navigator, [](auto) {});
        QCOMPARE(shownNames(page), namesOf(places));
        QSignalSpy reset(&page, &QAbstractItemModel::modelReset);
        page.setQuery(u"QUAN"_qs);
        QCOMPARE(shownNames(page), (QStringList{u"Quận 1"_qs, u"Quận 3"_qs}));
        QCOMPARE(page.property("count").toInt(), 2);
        page.setQuery(u"QUAN 9"_qs);
        QCOMPARE(shownNames(page), QStringList());
        page.setQuery(QString());
        QCOMPARE(shownNames(page), namesOf(places));
        QCOMPARE(reset.count(), 3);
        QVERIFY(navigator.steps.isEmpty());
    }

    void choosingAShownEntryClosesWithIt()
    {
        RecordingNavigator navigator;
        std::optional<std::optional<EKycSearchableListModel>> heard;
        auto *page = new SearchableListPage(places, navigator, [&](auto result) { heard = result; });
        page->setQuery(u"quan"_qs);
        page->choose(1); // the second shown, not the second of the list
        QVERIFY(heard && *heard);
        QCOMPARE(**heard, places[1]);
        QCOMPARE(navigator.steps, (QList<RecordingNavigator::Step>{{RecordingNavigator::Move::Close, std::nullopt}}));
        // A second tap while the page goes away neither closes the form below nor reports again.
        heard.reset();
        page->choose(0);
        page->goBack();
        QVERIFY(!heard);
        QCOMPARE(navigator.steps.size(), 1);
        QSignalSpy gone(page, &QObject::destroyed);
        QVERIFY(gone.wait());
    }

    void theBackRowClosesWithNothing()
    {
        RecordingNavigator navigator;
        std::optional<std::optional<EKycSearchableListModel>> heard;
        auto *page = new SearchableListPage(places, navigator, [&](auto result) { heard = result; });
        page->goBack();
        QVERIFY(heard && !*heard);
        QCOMPARE(navigator.steps.size(), 1);
        QCOMPARE(navigator.steps[0].move, RecordingNavigator::Move::Close);
        QSignalSpy gone(page, &QObject::destroyed);
        QVERIFY(gone.wait());
    }

    void aTapOnNoEntryIsIgnored()
    {
        RecordingNavigator navigator;
        bool heard = false;
        SearchableListPage page(places, navigator, [&](auto) { heard = true; });
        page.setQuery(u"quan"_qs);
        page.choose(2);
        page.choose(-1);
        QVERIFY(!heard);
        QVERIFY(navigator.steps.isEmpty());
    }

    void opensOverTheFormWithItsState()
    {
        RecordingNavigator navigator;
        QObject owner;
        std::optional<EKycSearchableListModel> picked;
        openSearchableList(navigator, &owner, places, [&](const auto &entry) { picked = entry; });
        QCOMPARE(navigator.steps.size(), 1);
        const RecordingNavigator::Step opened = navigator.steps[0];
        QCOMPARE(opened.move, RecordingNavigator::Move::Open);
        QCOMPARE(opened.route->screen, Screen::Id::EKycSearchableList);
        auto *page = qobject_cast<SearchableListPage *>(opened.route->arguments.value(u"page"_qs).value<QObject *>());
        QVERIFY(page);
        QCOMPARE(page->parent(), &owner);
        QCOMPARE(shownNames(*page), namesOf(places));
        page->goBack();
        QVERIFY(!picked);
    }
};

QTEST_GUILESS_MAIN(TestSearchableList)
#include "tst_searchable_list.moc"
