#include "step_four/components/choose_address/place_entries.h"

namespace ekyc {

namespace PlaceEntries {

namespace {

template <typename Record, typename Code, typename Name>
QList<EKycSearchableListModel> entriesOf(const QList<Record> &records, Code code, Name name)
{
    QList<EKycSearchableListModel> entries;
    entries.reserve(records.size());
    for (const Record &record : records)
        entries.append(makeSearchableEntry(record.*code, record.*name));
    return entries;
}

const ProvinceInfos *cityIn(const QList<ProvinceInfos> &provinces, const QString &cityCode)
{
    for (const ProvinceInfos &province : provinces) {
        if (province.provinceCode == cityCode)
            return &province;
    }
    return nullptr;
}

const DistrictsInfos *districtIn(const QList<ProvinceInfos> &provinces, const QString &cityCode,
                                 const QString &districtCode)
{
    const ProvinceInfos *city = cityIn(provinces, cityCode);
    if (!city)
        return nullptr;
    for (const DistrictsInfos &district : city->districtsInfos) {
        if (district.districtCode == districtCode)
            return &district;
    }
    return nullptr;
}

// The last record whose code matches, as a restore that walks the whole data keeps the last one.
template <typename Record, typename Each>
std::optional<Record> lastMatching(const QList<ProvinceInfos> &provinces, const QString &code, Each each)
{
    std::optional<Record> found;
    if (code.isEmpty())
        return found;
    for (const ProvinceInfos &province : provinces)
        each(province, [&](const Record &record, const QString &recordCode) {
            if (recordCode == code)
                found = record;
        });
    return found;
}

} // namespace

QList<EKycSearchableListModel> cities(const QList<ProvinceInfos> &provinces)
{
    return entriesOf(provinces, &ProvinceInfos::provinceCode, &ProvinceInfos::provinceName);
}

QList<EKycSearchableListModel> districts(const QList<ProvinceInfos> &provinces, const QString &cityCode)
{
    const ProvinceInfos *city = cityIn(provinces, cityCode);
    return city ? entriesOf(city->districtsInfos, &DistrictsInfos::districtCode, &DistrictsInfos::districtName)
                : QList<EKycSearchableListModel>();
}

QList<EKycSearchableListModel> wards(const QList<ProvinceInfos> &provinces, const QString &cityCode,
                                     const QString &districtCode)
{
    const DistrictsInfos *district = districtIn(provinces, cityCode, districtCode);
    return district ? entriesOf(district->wardsInfos, &WardsInfos::wardCode, &WardsInfos::wardName)
                    : QList<EKycSearchableListModel>();
}

QList<EKycSearchableListModel> cityBranches(const QList<ProvinceInfos> &provinces, const QString &cityCode)
{
    const ProvinceInfos *city = cityIn(provinces, cityCode);
    return city ? entriesOf(city->branchInfos, &BranchInfos::branchCode, &BranchInfos::branchName)
                : QList<EKycSearchableListModel>();
}

QList<EKycSearchableListModel> districtBranches(const QList<ProvinceInfos> &provinces, const QString &cityCode,
                                                const QString &districtCode)
{
    const DistrictsInfos *district = districtIn(provinces, cityCode, districtCode);
    return district ? entriesOf(district->branchInfos, &BranchInfos::branchCode, &BranchInfos::branchName)
                    : QList<EKycSearchableListModel>();
}

QString cityBranchAddress(const QList<ProvinceInfos> &provinces, const QString &cityCode, const QString &branchCode)
{
    if (const ProvinceInfos *city = cityIn(provinces, cityCode)) {
        for (const BranchInfos &branch : city->branchInfos) {
            if (branch.branchCode == branchCode)
                return branch.branchAddress;
        }
    }
    return {};
}

std::optional<ProvinceInfos> findCity(const QList<ProvinceInfos> &provinces, const QString &code)
{
    const ProvinceInfos *city = code.isEmpty() ? nullptr : cityIn(provinces, code);
    return city ? std::optional(*city) : std::nullopt;
}

std::optional<DistrictsInfos> findDistrict(const QList<ProvinceInfos> &provinces, const QString &code)
{
    return lastMatching<DistrictsInfos>(provinces, code, [](const ProvinceInfos &province, auto visit) {
        for (const DistrictsInfos &district : province.districtsInfos)
            visit(district, district.districtCode);
    });
}

std::optional<WardsInfos> findWard(const QList<ProvinceInfos> &provinces, const QString &code)
{
    return lastMatching<WardsInfos>(provinces, code, [](const ProvinceInfos &province, auto visit) {
        for (const DistrictsInfos &district : province.districtsInfos) {
            for (const WardsInfos &ward : district.wardsInfos)
                visit(ward, ward.wardCode);
        }
    });
}

std::optional<BranchInfos> findDistrictBranch(const QList<ProvinceInfos> &provinces, const QString &code)
{
    return lastMatching<BranchInfos>(provinces, code, [](const ProvinceInfos &province, auto visit) {
        for (const DistrictsInfos &district : province.districtsInfos) {
            for (const BranchInfos &branch : district.branchInfos)
                visit(branch, branch.branchCode);
        }
    });
}

} // namespace PlaceEntries

} // namespace ekyc
