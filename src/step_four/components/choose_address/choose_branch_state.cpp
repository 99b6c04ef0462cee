#include "step_four/components/choose_address/choose_branch_state.h"

#include "shell/navigator.h"
#include "step_four/components/choose_address/place_entries.h"
#include "step_four/components/choose_address/searchable_list_page.h"

namespace ekyc {

ChooseBranchState::ChooseBranchState(QObject *parent) : QObject(parent) {}

void ChooseBranchState::setStackNavigator(StackNavigator *navigator)
{
    m_stackNavigator = navigator;
    m_navigator = navigator;
}

void ChooseBranchState::setInitialCodes(const QString &city, const QString &district, const QString &branch)
{
    m_initialCity = city;
    m_initialDistrict = district;
    m_initialBranch = branch;
}

void ChooseBranchState::loadCity()
{
    m_city.entries = PlaceEntries::cities(m_provinces);
    if (const auto city = PlaceEntries::findCity(m_provinces, m_initialCity))
        m_city.show(makeSearchableEntry(city->provinceCode, city->provinceName));
    if (const auto district = PlaceEntries::findDistrict(m_provinces, m_initialDistrict))
        m_district.show(makeSearchableEntry(district->districtCode, district->districtName));
    if (const auto branch = PlaceEntries::findDistrictBranch(m_provinces, m_initialBranch)) {
        m_branch.show(makeSearchableEntry(branch->branchCode, branch->branchName));
        m_branchAddress = branch->branchAddress;
    }
    Q_EMIT shownChanged();
}

void ChooseBranchState::openCity()
{
    openSearchableList(*m_navigator, this, m_city.entries, [this](const auto &entry) { pickCity(entry); });
}

void ChooseBranchState::openDistrict()
{
    if (m_district.entries.isEmpty())
        m_district.entries = PlaceEntries::districts(m_provinces, m_city.code);
    openSearchableList(*m_navigator, this, m_district.entries, [this](const auto &entry) { pickDistrict(entry); });
}

void ChooseBranchState::openBranch()
{
    if (m_branch.entries.isEmpty())
        m_branch.entries = PlaceEntries::districtBranches(m_provinces, m_city.code, m_district.code);
    openSearchableList(*m_navigator, this, m_branch.entries, [this](const auto &entry) { pickBranch(entry); });
}

void ChooseBranchState::pickCity(const EKycSearchableListModel &entry)
{
    m_city.show(entry);
    m_district.entries = PlaceEntries::districts(m_provinces, m_city.code);
    // Until a district is chosen, every branch of the province is offered.
    m_branch.entries = PlaceEntries::cityBranches(m_provinces, m_city.code);
    m_district.shownName = m_branch.shownName = PickerLevel::placeholder;
    m_branchAddress.clear();
    Q_EMIT shownChanged();
    Q_EMIT cityPicked(entry);
}

void ChooseBranchState::pickDistrict(const EKycSearchableListModel &entry)
{
    m_district.show(entry);
    m_branch.entries = PlaceEntries::districtBranches(m_provinces, m_city.code, m_district.code);
    m_branch.shownName = PickerLevel::placeholder;
    m_branchAddress.clear();
    Q_EMIT shownChanged();
    Q_EMIT districtPicked(entry);
}

void ChooseBranchState::pickBranch(const EKycSearchableListModel &entry)
{
    m_branch.show(entry);
    // Looked up in the province's own list: a branch offered only by its district has no address.
    m_branchAddress = PlaceEntries::cityBranchAddress(m_provinces, m_city.code, m_branch.code);
    Q_EMIT shownChanged();
    Q_EMIT branchPicked(entry, m_branchAddress);
}

} // namespace ekyc
