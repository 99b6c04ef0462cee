#include "step_four/components/choose_address/choose_address_state.h"

#include "shell/navigator.h"
#include "step_four/components/choose_address/place_entries.h"
#include "step_four/components/choose_address/searchable_list_page.h"

namespace ekyc {

ChooseAddressState::ChooseAddressState(QObject *parent) : QObject(parent) {}

void ChooseAddressState::setStackNavigator(StackNavigator *navigator)
{
    m_stackNavigator = navigator;
    m_navigator = navigator;
}

void ChooseAddressState::setInitialCodes(const QString &city, const QString &district, const QString &ward)
{
    m_initialCity = city;
    m_initialDistrict = district;
    m_initialWard = ward;
}

void ChooseAddressState::loadCity()
{
    m_city.entries = PlaceEntries::cities(m_provinces);
    if (const auto city = PlaceEntries::findCity(m_provinces, m_initialCity))
        m_city.show(makeSearchableEntry(city->provinceCode, city->provinceName));
    if (const auto district = PlaceEntries::findDistrict(m_provinces, m_initialDistrict))
        m_district.show(makeSearchableEntry(district->districtCode, district->districtName));
    if (const auto ward = PlaceEntries::findWard(m_provinces, m_initialWard))
        m_ward.show(makeSearchableEntry(ward->wardCode, ward->wardName));
    Q_EMIT shownChanged();
}

void ChooseAddressState::openCity()
{
    openSearchableList(*m_navigator, this, m_city.entries, [this](const auto &entry) { pickCity(entry); });
}

void ChooseAddressState::openDistrict()
{
    if (m_district.entries.isEmpty())
        m_district.entries = PlaceEntries::districts(m_provinces, m_city.code);
    openSearchableList(*m_navigator, this, m_district.entries, [this](const auto &entry) { pickDistrict(entry); });
}

void ChooseAddressState::openWard()
{
    if (m_ward.entries.isEmpty())
        m_ward.entries = PlaceEntries::wards(m_provinces, m_city.code, m_district.code);
    openSearchableList(*m_navigator, this, m_ward.entries, [this](const auto &entry) { pickWard(entry); });
}

void ChooseAddressState::pickCity(const EKycSearchableListModel &entry)
{
    m_city.show(entry);
    m_district.entries = PlaceEntries::districts(m_provinces, m_city.code);
    m_ward.entries.clear();
    // The lower codes stay: only what the boxes show starts over.
    m_district.shownName = m_ward.shownName = PickerLevel::placeholder;
    Q_EMIT shownChanged();
    Q_EMIT cityPicked(entry);
}

void ChooseAddressState::pickDistrict(const EKycSearchableListModel &entry)
{
    m_district.show(entry);
    m_ward.entries = PlaceEntries::wards(m_provinces, m_city.code, m_district.code);
    m_ward.shownName = PickerLevel::placeholder;
    Q_EMIT shownChanged();
    Q_EMIT districtPicked(entry);
}

void ChooseAddressState::pickWard(const EKycSearchableListModel &entry)
{
    m_ward.show(entry);
    Q_EMIT shownChanged();
    Q_EMIT wardPicked(entry);
}

} // namespace ekyc
