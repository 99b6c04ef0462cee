#pragma once

#include "apis/models/response/province_response_model.h"
#include "step_four/components/choose_address/ekyc_searchable_list_model.h"

#include <QList>
#include <QString>

#include <optional>

namespace ekyc {

// The lists the pickers offer, made from the province data in the data's order. A list asked of a
// city or district that is not there is empty.
namespace PlaceEntries {

QList<EKycSearchableListModel> cities(const QList<ProvinceInfos> &provinces);
QList<EKycSearchableListModel> districts(const QList<ProvinceInfos> &provinces, const QString &cityCode);
QList<EKycSearchableListModel> wards(const QList<ProvinceInfos> &provinces, const QString &cityCode,
                                     const QString &districtCode);
// Every branch of the province, its own list.
QList<EKycSearchableListModel> cityBranches(const QList<ProvinceInfos> &provinces, const QString &cityCode);
QList<EKycSearchableListModel> districtBranches(const QList<ProvinceInfos> &provinces, const QString &cityCode,
                                                const QString &districtCode);
// The address of the branch among the province's own branches; empty when it is not one of them.
QString cityBranchAddress(const QList<ProvinceInfos> &provinces, const QString &cityCode, const QString &branchCode);

// What an initial code stands for, looked up in the whole data (codes below the province are
// taken as unique across it). Nothing for an empty code or one that matches nothing.
std::optional<ProvinceInfos> findCity(const QList<ProvinceInfos> &provinces, const QString &code);
std::optional<DistrictsInfos> findDistrict(const QList<ProvinceInfos> &provinces, const QString &code);
std::optional<WardsInfos> findWard(const QList<ProvinceInfos> &provinces, const QString &code);
// Among the branches of the districts.
std::optional<BranchInfos> findDistrictBranch(const QList<ProvinceInfos> &provinces, const QString &code);

} // namespace PlaceEntries

} // namespace ekyc
