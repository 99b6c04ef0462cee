#include "apis/step_four_api.h"
#include "step_four/components/choose_address/choose_address_state.h"
#include "step_four/components/choose_address/choose_branch_state.h"
#include "step_four/components/choose_address/searchable_list_page.h"
#include "support/api_test_support.h"
#include "support/recording_shell.h"

#include <QSignalSpy>
#include <QTest>

using namespace ekyc;

namespace {

const QByteArray placesTarget = "/user-api/static/province/find-all?hasBranch=false";
const QByteArray branchesTarget = "/user-api/static/province/find-all?hasBranch=true";

// Two provinces. Quận 3 has a branch of its own, "PGD Võ Văn Tần", that the province's own list
// does not hold.
const QByteArray provinceAnswer = R"({"status": "SUCCESS", "code": "", "message": "", "data": {"provinceInfos": [
  {"provinceCode": "79", "provinceName": "Thành phố Hồ Chí Minh",
   "branchInfos": [
     {"branchCode": "B760", "branchName": "Chi nhánh Quận 1", "branchAddress": "12 Lê Lợi"},
     {"branchCode": "B770", "branchName": "Chi nhánh Quận 3", "branchAddress": "5 Cách Mạng Tháng Tám"}],
   "districtsInfos": [
     {"districtCode": "760", "districtName": "Quận 1",
      "wardsInfos": [{"wardCode": "26734", "wardName": "Phường Bến Nghé"},
                     {"wardCode": "26737", "wardName": "Phường Bến Thành"}],
      "branchInfos": [{"branchCode": "B760", "branchName": "Chi nhánh Quận 1", "branchAddress": "12 Lê Lợi"}]},
     {"districtCode": "770", "districtName": "Quận 3",
      "wardsInfos": [{"wardCode": "27139", "wardName": "Phường Võ Thị Sáu"}],
      "branchInfos": [
        {"branchCode": "B770", "branchName": "Chi nhánh Quận 3", "branchAddress": "5 Cách Mạng Tháng Tám"},
        {"branchCode": "B771", "branchName": "PGD Võ Văn Tần", "branchAddress": "80 Võ Văn Tần"}]}]},
  {"provinceCode": "01", "provinceName": "Thành phố Hà Nội",
   "branchInfos": [{"branchCode": "B001", "branchName": "Chi nhánh Ba Đình", "branchAddress": "1 Điện Biên Phủ"}],
   "districtsInfos": [
     {"districtCode": "001", "districtName": "Quận Ba Đình",
      "wardsInfos": [{"wardCode": "00001", "wardName": "Phường Phúc Xá"}],
      "branchInfos": [{"branchCode": "B001", "branchName": "Chi nhánh Ba Đình",
                       "branchAddress": "1 Điện Biên Phủ"}]}]}]}})";

const QString choose = QStringLiteral("Chọn ...");

// The province data as the step's state holder has them: loaded through the real transport from
// a strict loopback service, one endpoint object per call.
struct PlacesFixture : ApiFixture {
    QList<ProvinceInfos> load(const QByteArray &target)
    {
        server.expect("GET", target, {200, provinceAnswer});
        const auto loaded = outcomeOf(target == placesTarget ? StepFourApi(api).getProvinceNotHasBranch()
                                                             : StepFourApi(api).getProvinceHasBranch());
        if (!loaded.value)
            qFatal("the province list did not load: %s", qPrintable(loaded.error));
        return loaded.value->data.provinceInfos;
    }

    // The search page the picker opened last, with the names it offers.
    SearchableListPage *lastPage()
    {
        for (auto step = navigator.steps.crbegin(); step != navigator.steps.crend(); ++step) {
            if (step->move == RecordingNavigator::Move::Open)
                return qobject_cast<SearchableListPage *>(step->route->arguments.value(u"page"_qs).value<QObject *>());
        }
        return nullptr;
    }
    QStringList offered()
    {
        SearchableListPage *page = lastPage();
        QStringList names;
        for (int row = 0; page && row < page->rowCount(); ++row)
            names << page->entryAt(row).name;
        return names;
    }
    // Picks the shown entry named `name` on the page opened last.
    void pick(const QString &name)
    {
        SearchableListPage *page = lastPage();
        QVERIFY(page);
        page->setQuery(name);
        QVERIFY(page->rowCount() >= 1);
        page->choose(0);
    }

    RecordingNavigator navigator;
};

struct AddressFixture : PlacesFixture {
    explicit AddressFixture(const QString &city = {}, const QString &district = {}, const QString &ward = {})
    {
        picker.setNavigator(&navigator);
        picker.setProvinceInfos(load(placesTarget));
        picker.setInitialCodes(city, district, ward);
        picker.loadCity();
    }
    QStringList shown() const { return {picker.cityName(), picker.districtName(), picker.wardName()}; }

    ChooseAddressState picker;
    QSignalSpy cities{&picker, &ChooseAddressState::cityPicked};
    QSignalSpy districts{&picker, &ChooseAddressState::districtPicked};
    QSignalSpy wards{&picker, &ChooseAddressState::wardPicked};
};

struct BranchFixture : PlacesFixture {
    explicit BranchFixture(const QString &city = {}, const QString &district = {}, const QString &branch = {})
    {
        picker.setNavigator(&navigator);
        picker.setProvinceInfos(load(branchesTarget));
        picker.setInitialCodes(city, district, branch);
        picker.loadCity();
    }
    QStringList shown() const
    {
        return {picker.cityName(), picker.districtName(), picker.branchName(), picker.branchAddress()};
    }

    ChooseBranchState picker;
    QSignalSpy branches{&picker, &ChooseBranchState::branchPicked};
};

EKycSearchableListModel entryOf(const QSignalSpy &spy, int n = 0)
{
    return spy.at(n).at(0).value<EKycSearchableListModel>();
}

} // namespace

class TestPickers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void restoresTheInitialChoice_data()
    {
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("district");
        QTest::addColumn<QString>("ward");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("all three") << "79"
                                   << "770"
                                   << "27139"
                                   << QStringList{u"Thành phố Hồ Chí Minh"_qs, u"Quận 3"_qs, u"Phường Võ Thị Sáu"_qs};
        QTest::newRow("none") << ""
                              << ""
                              << "" << QStringList{choose, choose, choose};
        QTest::newRow("codes that match nothing") << "99"
                                                  << "999"
                                                  << "99999" << QStringList{choose, choose, choose};
        // The lower levels are looked up in the whole data.
        QTest::newRow("a district of another city")
            << "79"
            << "001"
            << "" << QStringList{u"Thành phố Hồ Chí Minh"_qs, u"Quận Ba Đình"_qs, choose};
    }
    void restoresTheInitialChoice()
    {
        QFETCH(QString, city);
        QFETCH(QString, district);
        QFETCH(QString, ward);
        QFETCH(QStringList, shown);
        AddressFixture f(city, district, ward);
        QCOMPARE(f.shown(), shown);
        QVERIFY(f.navigator.steps.isEmpty());
    }

    void opensTheRestoredWardListDirectly()
    {
        AddressFixture f(u"79"_qs, u"760"_qs, u"26734"_qs);
        f.picker.openWard();
        QCOMPARE(f.offered(), (QStringList{u"Phường Bến Nghé"_qs, u"Phường Bến Thành"_qs}));
        f.pick(u"Bến Thành"_qs);
        QCOMPARE(f.wards.count(), 1);
        QCOMPARE(entryOf(f.wards),
                 (EKycSearchableListModel{u"26737"_qs, u"Phường Bến Thành"_qs, u"Phuong Ben Thanh"_qs}));
        QCOMPARE(f.shown(), (QStringList{u"Thành phố Hồ Chí Minh"_qs, u"Quận 1"_qs, u"Phường Bến Thành"_qs}));
        QCOMPARE(f.cities.count() + f.districts.count(), 0);
    }

    void aNewCityStartsTheLowerLevelsOver()
    {
        AddressFixture f(u"79"_qs, u"760"_qs, u"26734"_qs);
        f.picker.openCity();
        QCOMPARE(f.offered(), (QStringList{u"Thành phố Hồ Chí Minh"_qs, u"Thành phố Hà Nội"_qs}));
        f.pick(u"ha noi"_qs);
        QCOMPARE(f.cities.count(), 1);
        QCOMPARE(entryOf(f.cities).code, u"01"_qs);
        QCOMPARE(f.shown(), (QStringList{u"Thành phố Hà Nội"_qs, choose, choose}));
        // The codes chosen below stay; only the lists start over.
        QCOMPARE(f.picker.chosenDistrictCode(), u"760"_qs);
        QCOMPARE(f.picker.chosenWardCode(), u"26734"_qs);
        f.picker.openWard();
        QCOMPARE(f.offered(), QStringList());
        f.lastPage()->goBack();
        f.picker.openDistrict();
        QCOMPARE(f.offered(), QStringList{u"Quận Ba Đình"_qs});
        f.pick(u"Ba Đình"_qs);
        QCOMPARE(f.shown(), (QStringList{u"Thành phố Hà Nội"_qs, u"Quận Ba Đình"_qs, choose}));
        f.picker.openWard();
        QCOMPARE(f.offered(), QStringList{u"Phường Phúc Xá"_qs});
    }

    void theWardListFollowsTheDistrictChosen()
    {
        AddressFixture f(u"79"_qs);
        f.picker.openWard();
        QCOMPARE(f.offered(), QStringList()); // no district yet
        f.lastPage()->goBack();
        f.picker.openDistrict();
        QCOMPARE(f.offered(), (QStringList{u"Quận 1"_qs, u"Quận 3"_qs}));
        f.pick(u"Quận 3"_qs);
        QCOMPARE(f.districts.count(), 1);
        f.picker.openWard();
        QCOMPARE(f.offered(), QStringList{u"Phường Võ Thị Sáu"_qs});
    }

    void closingTheSearchPageChangesNothing()
    {
        AddressFixture f(u"79"_qs, u"760"_qs, u"26734"_qs);
        const QStringList before = f.shown();
        for (auto open :
             {&ChooseAddressState::openCity, &ChooseAddressState::openDistrict, &ChooseAddressState::openWard}) {
            (f.picker.*open)();
            f.lastPage()->setQuery(u"quan"_qs);
            f.lastPage()->goBack();
        }
        QCOMPARE(f.shown(), before);
        QCOMPARE(f.cities.count() + f.districts.count() + f.wards.count(), 0);
        QCOMPARE(f.navigator.steps.size(), 6); // three openings, three closings
    }

    void restoresTheBranchWithItsAddress()
    {
        BranchFixture f(u"79"_qs, u"770"_qs, u"B771"_qs);
        QCOMPARE(f.shown(),
                 (QStringList{u"Thành phố Hồ Chí Minh"_qs, u"Quận 3"_qs, u"PGD Võ Văn Tần"_qs, u"80 Võ Văn Tần"_qs}));
    }

    void offersTheProvincesBranchesThenTheDistricts()
    {
        BranchFixture f;
        f.picker.openCity();
        f.pick(u"HO CHI MINH"_qs);
        QCOMPARE(f.shown(), (QStringList{u"Thành phố Hồ Chí Minh"_qs, choose, choose, QString()}));
        f.picker.openBranch();
        QCOMPARE(f.offered(), (QStringList{u"Chi nhánh Quận 1"_qs, u"Chi nhánh Quận 3"_qs}));
        f.pick(u"Quận 1"_qs);
        QCOMPARE(f.branches.count(), 1);
        QCOMPARE(f.branches.at(0).at(1).toString(), u"12 Lê Lợi"_qs);
        QCOMPARE(f.shown(),
                 (QStringList{u"Thành phố Hồ Chí Minh"_qs, choose, u"Chi nhánh Quận 1"_qs, u"12 Lê Lợi"_qs}));
        f.picker.openDistrict();
        f.pick(u"Quận 3"_qs);
        // The district starts its branch over, address included.
        QCOMPARE(f.shown(), (QStringList{u"Thành phố Hồ Chí Minh"_qs, u"Quận 3"_qs, choose, QString()}));
        f.picker.openBranch();
        QCOMPARE(f.offered(), (QStringList{u"Chi nhánh Quận 3"_qs, u"PGD Võ Văn Tần"_qs}));
    }

    void aBranchOutsideTheProvincesListHasNoAddress()
    {
        BranchFixture f(u"79"_qs, u"770"_qs);
        f.picker.openBranch();
        f.pick(u"Võ Văn Tần"_qs);
        QCOMPARE(f.branches.count(), 1);
        QCOMPARE(entryOf(f.branches).code, u"B771"_qs);
        QCOMPARE(f.branches.at(0).at(1).toString(), QString());
        QCOMPARE(f.picker.branchAddress(), QString());
        QCOMPARE(f.picker.branchName(), u"PGD Võ Văn Tần"_qs);
    }

    void aNewCityEmptiesTheBranchAddress()
    {
        BranchFixture f(u"79"_qs, u"760"_qs, u"B760"_qs);
        QCOMPARE(f.picker.branchAddress(), u"12 Lê Lợi"_qs);
        f.picker.openCity();
        f.pick(u"Hà Nội"_qs);
        QCOMPARE(f.shown(), (QStringList{u"Thành phố Hà Nội"_qs, choose, choose, QString()}));
        QCOMPARE(f.picker.chosenBranchCode(), u"B760"_qs);
        f.picker.openBranch();
        QCOMPARE(f.offered(), QStringList{u"Chi nhánh Ba Đình"_qs});
    }
};

QTEST_GUILESS_MAIN(TestPickers)
#include "tst_pickers.moc"
