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

// The address picker's own state: city, district and ward, each chosen on the search page. It
// restores the initial choice once, when its component is complete (loadCity), and reports
// every pick; the owner stores and validates the values.
class ChooseAddressState : public QObject {
    Q_OBJECT
    // Inputs, read once by loadCity().
    Q_PROPERTY(QList<ekyc::ProvinceInfos> provinceInfos READ provinceInfos WRITE setProvinceInfos)
    Q_PROPERTY(QString cityCode MEMBER m_initialCity)
    Q_PROPERTY(QString districtCode MEMBER m_initialDistrict)
    Q_PROPERTY(QString wardCode MEMBER m_initialWard)
    // Where the search page is opened.
    Q_PROPERTY(ekyc::StackNavigator *navigator READ stackNavigator WRITE setStackNavigator)
    // What the three boxes show.
    Q_PROPERTY(QString cityName READ cityName NOTIFY shownChanged)
    Q_PROPERTY(QString districtName READ districtName NOTIFY shownChanged)
    Q_PROPERTY(QString wardName READ wardName NOTIFY shownChanged)

public:
    explicit ChooseAddressState(QObject *parent = nullptr);

    void setNavigator(Navigator *navigator) { m_navigator = navigator; }
    StackNavigator *stackNavigator() const { return m_stackNavigator; }
    void setStackNavigator(StackNavigator *navigator);
    QList<ProvinceInfos> provinceInfos() const { return m_provinces; }
    void setProvinceInfos(const QList<ProvinceInfos> &provinces) { m_provinces = provinces; }
    void setInitialCodes(const QString &city, const QString &district, const QString &ward);

    // Builds the city list and shows the initial choice, where the data hold it.
    Q_INVOKABLE void loadCity();

    // A tap on a box: its list on the search page.
    Q_INVOKABLE void openCity();
    Q_INVOKABLE void openDistrict();
    Q_INVOKABLE void openWard();

    QString cityName() const { return m_city.shownName; }
    QString districtName() const { return m_district.shownName; }
    QString wardName() const { return m_ward.shownName; }
    QString chosenCityCode() const { return m_city.code; }
    QString chosenDistrictCode() const { return m_district.code; }
    QString chosenWardCode() const { return m_ward.code; }

Q_SIGNALS:
    void cityPicked(const ekyc::EKycSearchableListModel &entry);
    void districtPicked(const ekyc::EKycSearchableListModel &entry);
    void wardPicked(const ekyc::EKycSearchableListModel &entry);
    void shownChanged();

private:
    void pickCity(const EKycSearchableListModel &entry);
    void pickDistrict(const EKycSearchableListModel &entry);
    void pickWard(const EKycSearchableListModel &entry);

    QList<ProvinceInfos> m_provinces;
    QString m_initialCity, m_initialDistrict, m_initialWard;
    Navigator *m_navigator = nullptr;
    StackNavigator *m_stackNavigator = nullptr;
    PickerLevel m_city, m_district, m_ward;
};

} // namespace ekyc
