#pragma once

#include "apis/models/response/province_response_model.h"
#include "step_four/components/choose_address/ekyc_searchable_list_model.h"
#include "step_four/components/choose_address/picker_level.h"

#include <QList>
#include <QObject>
#include <QString>

namespace ekyc {

class Navigator;
class StackNavigator;

// The branch picker's own state: city, district and branch, each chosen on the search page, and
// the chosen branch's address. Like ChooseAddressState it restores the initial choice once and
// reports every pick to its owner.
class ChooseBranchState : public QObject {
    Q_OBJECT
    // Inputs, read once by loadCity().
    Q_PROPERTY(QList<ekyc::ProvinceInfos> provinceInfos READ provinceInfos WRITE setProvinceInfos)
    Q_PROPERTY(QString cityCode MEMBER m_initialCity)
    Q_PROPERTY(QString districtCode MEMBER m_initialDistrict)
    Q_PROPERTY(QString branchCode MEMBER m_initialBranch)
    // Where the search page is opened.
    Q_PROPERTY(ekyc::StackNavigator *navigator READ stackNavigator WRITE setStackNavigator)
    // What the three boxes and the address block show.
    Q_PROPERTY(QString cityName READ cityName NOTIFY shownChanged)
    Q_PROPERTY(QString districtName READ districtName NOTIFY shownChanged)
    Q_PROPERTY(QString branchName READ branchName NOTIFY shownChanged)
    Q_PROPERTY(QString branchAddress READ branchAddress NOTIFY shownChanged)

public:
    explicit ChooseBranchState(QObject *parent = nullptr);

    void setNavigator(Navigator *navigator) { m_navigator = navigator; }
    StackNavigator *stackNavigator() const { return m_stackNavigator; }
    void setStackNavigator(StackNavigator *navigator);
    QList<ProvinceInfos> provinceInfos() const { return m_provinces; }
    void setProvinceInfos(const QList<ProvinceInfos> &provinces) { m_provinces = provinces; }
    void setInitialCodes(const QString &city, const QString &district, const QString &branch);

    // Builds the city list and shows the initial choice, where the data hold it.
    Q_INVOKABLE void loadCity();

    // A tap on a box: its list on the search page.
    Q_INVOKABLE void openCity();
    Q_INVOKABLE void openDistrict();
    Q_INVOKABLE void openBranch();

    QString cityName() const { return m_city.shownName; }
    QString districtName() const { return m_district.shownName; }
    QString branchName() const { return m_branch.shownName; }
    QString branchAddress() const { return m_branchAddress; }
    QString chosenCityCode() const { return m_city.code; }
    QString chosenDistrictCode() const { return m_district.code; }
    QString chosenBranchCode() const { return m_branch.code; }

Q_SIGNALS:
    void cityPicked(const ekyc::EKycSearchableListModel &entry);
    void districtPicked(const ekyc::EKycSearchableListModel &entry);
    // `address` is empty when the branch is not among the province's own branches.
    void branchPicked(const ekyc::EKycSearchableListModel &entry, const QString &address);
    void shownChanged();

private:
    void pickCity(const EKycSearchableListModel &entry);
    void pickDistrict(const EKycSearchableListModel &entry);
    void pickBranch(const EKycSearchableListModel &entry);

    QList<ProvinceInfos> m_provinces;
    QString m_initialCity, m_initialDistrict, m_initialBranch;
    Navigator *m_navigator = nullptr;
    StackNavigator *m_stackNavigator = nullptr;
    PickerLevel m_city, m_district, m_branch;
    QString m_branchAddress;
};

} // namespace ekyc
