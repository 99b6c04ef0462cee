#include "step_four/components/choose_address/searchable_list_page.h"

#include "shell/navigator.h"

#include <numeric>
#include <utility>

namespace ekyc {

SearchableListPage::SearchableListPage(QList<EKycSearchableListModel> entries, Navigator &navigator, Closed closed,
                                       QObject *parent)
    : QAbstractListModel(parent), m_entries(std::move(entries)), m_index(m_entries), m_shown(m_entries.size()),
      m_navigator(navigator), m_closed(std::move(closed))
{
    std::iota(m_shown.begin(), m_shown.end(), qsizetype(0));
}

Route SearchableListPage::route()
{
    return {Screen::Id::EKycSearchableList, {{QStringLiteral("page"), QVariant::fromValue<QObject *>(this)}}};
}

void SearchableListPage::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    // A reset rather than row moves: the view then re-creates only the rows it shows.
    beginResetModel();
    m_shown = m_index.matching(m_query);
    endResetModel();
    Q_EMIT queryChanged();
    Q_EMIT countChanged();
}

EKycSearchableListModel SearchableListPage::entryAt(int row) const
{
    return m_entries[m_shown[row]];
}

void SearchableListPage::choose(int row)
{
    if (row < 0 || row >= m_shown.size())
        return;
    close(entryAt(row));
}

void SearchableListPage::goBack()
{
    close(std::nullopt);
}

void SearchableListPage::close(std::optional<EKycSearchableListModel> result)
{
    // A second tap while the page goes away must neither close the form below nor report twice.
    if (!m_closed)
        return;
    const Closed closed = std::exchange(m_closed, nullptr);
    m_navigator.close();
    closed(std::move(result));
    deleteLater();
}

int SearchableListPage::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant SearchableListPage::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const EKycSearchableListModel &entry = m_entries[m_shown[index.row()]];
    switch (role) {
    case NameRole:
        return entry.name;
    case CodeRole:
        return entry.code;
    default:
        return {};
    }
}

QHash<int, QByteArray> SearchableListPage::roleNames() const
{
    return {{NameRole, "name"}, {CodeRole, "code"}};
}

void openSearchableList(Navigator &navigator, QObject *owner, const QList<EKycSearchableListModel> &entries,
                        std::function<void(const EKycSearchableListModel &)> picked)
{
    auto *page = new SearchableListPage(
        entries, navigator,
        [picked = std::move(picked)](std::optional<EKycSearchableListModel> result) {
            if (result)
                picked(*result);
        },
        owner);
    navigator.open(page->route());
}

} // namespace ekyc
