#include "apis/models/response/province_response_model.h"
#include "driver/screen_names.h"
#include "shell/ekyc_module.h"
#include "ekyc/key_value_store.h"
#include "shell/module_qml.h"
#include "step_four/components/choose_address/searchable_list_page.h"
#include "support/quick_fixture.h"
#include "support/recording_shell.h"

#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

using namespace ekyc;

namespace {

using namespace ScreenNames;

const QUrl searchPage(QStringLiteral("qrc:/EKyc/step_four/components/choose_address/EKycSearchableList.qml"));
const QString choose = QStringLiteral("Chọn ...");

QList<ProvinceInfos> provinces()
{
    ProvinceInfos hcm{u"Thành phố Hồ Chí Minh"_qs, u"79"_qs, {}, {}, {}};
    DistrictsInfos first{u"Quận 1"_qs, u"760"_qs, {}, {{u"Phường Bến Nghé"_qs, u"26734"_qs, {}, {}}}, {}};
    DistrictsInfos third{u"Quận 3"_qs, u"770"_qs, {}, {{u"Phường Võ Thị Sáu"_qs, u"27139"_qs, {}, {}}}, {}};
    const BranchInfos branch{u"Chi nhánh Quận 3"_qs, u"B770"_qs, {}, u"5 Cách Mạng Tháng Tám"_qs};
    third.branchInfos = {branch};
    hcm.branchInfos = {branch};
    hcm.districtsInfos = {first, third};
    ProvinceInfos hanoi{u"Thành phố Hà Nội"_qs, u"01"_qs, {}, {}, {}};
    return {hcm, hanoi};
}

QList<EKycSearchableListModel> entries()
{
    return {makeSearchableEntry(u"760"_qs, u"Quận 1"_qs), makeSearchableEntry(u"770"_qs, u"Quận 3"_qs),
            makeSearchableEntry(u"01"_qs, u"Hà Nội"_qs)};
}

QList<char32_t> codePoints(const QString &text)
{
    QList<char32_t> points;
    for (char32_t point : text.toUcs4())
        points << point;
    return points;
}

// The module behind a picker, so its boxes open the real search page through the module's
// navigator.
struct PickerFixture {
    PickerFixture()
    {
        installModule(quick.engine(), module);
        module.start({});
    }

    QString text(const QString &path) const
    {
        QQuickItem *found = quick.find(path);
        return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(path);
    }
    QString shown(const QString &box) const { return text(in(box, Pickers::shownName)); }
    // The state of the search page the navigator opened last.
    SearchableListPage *openedPage()
    {
        const Route &top = module.navigator().stack().last();
        if (top.screen != Screen::Id::EKycSearchableList)
            return nullptr;
        return qobject_cast<SearchableListPage *>(top.arguments.value(u"page"_qs).value<QObject *>());
    }

    MemoryKeyValueStore store;
    RecordingHostChannel host;
    EKycModule module{ModuleSettings{}, store, host};
    QuickFixture quick;
};

} // namespace

class TestPickersScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void searchPageTextsAreDecomposed()
    {
        RecordingNavigator navigator;
        SearchableListPage page(entries(), navigator, [](auto) {});
        QuickFixture quick;
        QVERIFY(quick.load(searchPage, {{u"page"_qs, QVariant::fromValue<QObject *>(&page)}}));
        QUICK_FIND(back, quick, SearchableList::backText);
        QUICK_FIND(search, quick, SearchableList::search);
        QCOMPARE(codePoints(back->property("text").toString()),
                 (QList<char32_t>{U'Q', U'u', U'a', U'y', U' ', U'l', U'a', 0x0323, U'i'}));
        QCOMPARE(codePoints(search->property("placeholderText").toString()),
                 (QList<char32_t>{U'T', U'i', 0x0300, U'm', U' ', U'k', U'i', 0x00EA, 0x0301, U'm'}));
    }

    void typingFiltersAndATapPicks()
    {
        RecordingNavigator navigator;
        std::optional<std::optional<EKycSearchableListModel>> heard;
        auto *page = new SearchableListPage(entries(), navigator, [&](auto result) { heard = result; });
        QuickFixture quick;
        QVERIFY(quick.load(searchPage, {{u"page"_qs, QVariant::fromValue<QObject *>(page)}}));
        QTRY_VERIFY(quick.find(SearchableList::entry(2)));
        QUICK_FIND(search, quick, SearchableList::search);
        quick.click(search);
        quick.typeText(u"QUAN"_qs);
        QCOMPARE(page->rowCount(), 2);
        QTRY_VERIFY(!quick.find(SearchableList::entry(2)));
        QUICK_FIND(second, quick, SearchableList::entry(1));
        // A tap outside the field takes the focus away, and picks nothing.
        quick.removeFocus();
        QVERIFY(!search->hasActiveFocus());
        QVERIFY(quick.click(second));
        QVERIFY(heard && *heard);
        QCOMPARE((*heard)->code, u"770"_qs);
        QCOMPARE(navigator.steps.size(), 1);
    }

    void theBackRowReturnsNothing()
    {
        RecordingNavigator navigator;
        std::optional<std::optional<EKycSearchableListModel>> heard;
        auto *page = new SearchableListPage(entries(), navigator, [&](auto result) { heard = result; });
        QuickFixture quick;
        QVERIFY(quick.load(searchPage, {{u"page"_qs, QVariant::fromValue<QObject *>(page)}}));
        QUICK_FIND(back, quick, SearchableList::back);
        QVERIFY(quick.click(back));
        QVERIFY(heard && !*heard);
    }

    void theAddressPickerOpensTheSearchPageAndShowsThePick()
    {
        PickerFixture f;
        QVERIFY(f.quick.loadQml("EKycChooseAddress {}", {{u"provinceInfos"_qs, QVariant::fromValue(provinces())},
                                                         {u"cityCode"_qs, u"79"_qs},
                                                         {u"districtCode"_qs, u"760"_qs},
                                                         {u"wardCode"_qs, u"26734"_qs},
                                                         {u"address"_qs, u"12 Lê Lợi"_qs}}));
        QCOMPARE(f.shown(Pickers::addressCity), u"Thành phố Hồ Chí Minh"_qs);
        QCOMPARE(f.shown(Pickers::addressDistrict), u"Quận 1"_qs);
        QCOMPARE(f.shown(Pickers::addressWard), u"Phường Bến Nghé"_qs);
        QCOMPARE(f.text(Pickers::addressDetail), u"12 Lê Lợi"_qs);
        QVERIFY(!f.quick.find(Pickers::addressCityError)->isVisible());

        QSignalSpy cities(f.quick.root(), SIGNAL(cityChanged(QVariant)));
        QSignalSpy pushed(&f.module.navigator(), &StackNavigator::pushRequested);
        QVERIFY(f.quick.click(f.quick.find(Pickers::addressCity)));
        QCOMPARE(pushed.count(), 1); // the page's view is part of the module
        SearchableListPage *page = f.openedPage();
        QVERIFY(page);
        page->setQuery(u"ha noi"_qs);
        page->choose(0);
        QCOMPARE(f.module.navigator().depth(), 1);
        QCOMPARE(cities.count(), 1);
        QCOMPARE(cities.at(0).at(0).value<EKycSearchableListModel>().code, u"01"_qs);
        QTRY_COMPARE(f.shown(Pickers::addressCity), u"Thành phố Hà Nội"_qs);
        QCOMPARE(f.shown(Pickers::addressDistrict), choose);
        QCOMPARE(f.shown(Pickers::addressWard), choose);
    }

    // A name longer than half a phone's width takes more lines in a box as tall as it needs, and the
    // box beside it keeps level; a short name stays on one line in the usual box.
    void longPlaceNamesTakeMoreLines()
    {
        PickerFixture f;
        QList<ProvinceInfos> places = provinces();
        places[0].districtsInfos[0].wardsInfos = {{u"Phường Nguyễn Cư Trinh Quận Một"_qs, u"26740"_qs, {}, {}}};
        QVERIFY(f.quick.loadQml("EKycChooseAddress {}", {{u"provinceInfos"_qs, QVariant::fromValue(places)},
                                                         {u"cityCode"_qs, u"79"_qs},
                                                         {u"districtCode"_qs, u"760"_qs},
                                                         {u"wardCode"_qs, u"26740"_qs}}));
        QVERIFY(f.quick.driver().settle());
        QQuickItem *city = f.quick.find(Pickers::addressCity);
        QQuickItem *district = f.quick.find(Pickers::addressDistrict);
        QQuickItem *ward = f.quick.find(Pickers::addressWard);
        QQuickItem *wardName = f.quick.find(in(Pickers::addressWard, Pickers::shownName));
        QVERIFY(city && district && ward && wardName);
        QCOMPARE(city->height(), 48.0);
        QVERIFY(wardName->property("lineCount").toInt() > 1);
        QVERIFY(!wardName->property("truncated").toBool());
        QCOMPARE(ward->height(), wardName->property("contentHeight").toReal() + 24);
        QCOMPARE(district->height(), ward->height());
    }

    void theAddressPickerShowsItsOwnersErrorsAndEdits()
    {
        PickerFixture f;
        QVERIFY(f.quick.loadQml("EKycChooseAddress {}", {{u"provinceInfos"_qs, QVariant::fromValue(provinces())},
                                                         {u"isCityError"_qs, true},
                                                         {u"isWardError"_qs, true},
                                                         {u"isAddressError"_qs, true}}));
        QVERIFY(f.quick.find(Pickers::addressCityError)->isVisible());
        QCOMPARE(f.text(Pickers::addressDistrictError), u" "_qs);
        QCOMPARE(f.text(Pickers::addressWardError), u"Vui lòng nhập trường này"_qs);
        QVERIFY(f.quick.find(Pickers::addressDetailError)->isVisible());
        // The district and ward boxes stay level whichever of them shows its error.
        QVERIFY(f.quick.driver().settle());
        QCOMPARE(f.quick.find(Pickers::addressDistrict)->mapToScene({}).y(),
                 f.quick.find(Pickers::addressWard)->mapToScene({}).y());

        QSignalSpy edits(f.quick.root(), SIGNAL(addressEdited(QString)));
        QSignalSpy lost(f.quick.root(), SIGNAL(addressLostFocus()));
        QVERIFY(f.quick.click(f.quick.find(Pickers::addressDetail)));
        f.quick.typeText(u"ab"_qs);
        QCOMPARE(edits.count(), 2);
        QCOMPARE(edits.last().at(0).toString(), u"ab"_qs);
        f.quick.removeFocus();
        QCOMPARE(lost.count(), 1);
    }

    void theBranchPickerShowsTheBranchAddress()
    {
        PickerFixture f;
        QVERIFY(f.quick.loadQml("EKycChooseBranch {}",
                                {{u"provinceInfos"_qs, QVariant::fromValue(provinces())}, {u"cityCode"_qs, u"79"_qs}}));
        QVERIFY(!f.quick.find(Pickers::branchAddressBlock)->isVisible());
        QSignalSpy branches(f.quick.root(), SIGNAL(branchChanged(QVariant, QString)));
        QVERIFY(f.quick.click(f.quick.find(Pickers::branchBox)));
        SearchableListPage *page = f.openedPage();
        QVERIFY(page);
        QCOMPARE(page->rowCount(), 0); // no district yet, and no city picked on this visit
        page->goBack();
        QVERIFY(f.quick.click(f.quick.find(Pickers::branchDistrict)));
        page = f.openedPage();
        QVERIFY(page);
        page->setQuery(u"quan 3"_qs);
        page->choose(0);
        QVERIFY(f.quick.click(f.quick.find(Pickers::branchBox)));
        f.openedPage()->choose(0);
        QCOMPARE(branches.count(), 1);
        QCOMPARE(branches.at(0).at(1).toString(), u"5 Cách Mạng Tháng Tám"_qs);
        QTRY_VERIFY(f.quick.find(Pickers::branchAddressBlock)->isVisible());
        QCOMPARE(f.text(Pickers::branchAddress), u"5 Cách Mạng Tháng Tám"_qs);
        QCOMPARE(f.text(Pickers::branchError), u" "_qs);
    }

    void theLoadingStandInDoesNothing()
    {
        PickerFixture f;
        QVERIFY(f.quick.loadQml("EKycChooseAddressLoading {}"));
        for (const QString &box : {Pickers::loadingCity, Pickers::loadingDistrict, Pickers::loadingWard}) {
            QCOMPARE(f.shown(box), u"Đang tải ..."_qs);
            f.quick.click(f.quick.find(box));
        }
        QCOMPARE(f.module.navigator().depth(), 1);
        QUICK_FIND(address, f.quick, Pickers::loadingAddress);
        QVERIFY(!address->isEnabled());
        QCOMPARE(address->property("placeholderText").toString(), u"Đang tải..."_qs);
    }
};

QTEST_MAIN(TestPickersScreens)
#include "tst_pickers_screens.moc"
