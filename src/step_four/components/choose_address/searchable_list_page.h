#pragma once

#include "step_four/components/choose_address/ekyc_searchable_list_model.h"
#include "step_four/components/choose_address/searchable_filter.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace ekyc {

class Navigator;
struct Route;

// The state of one opening of the search page (EKycSearchableList): the whole list, the search
// text and the entries that pass it, which the page's list shows. The page closes through the
// navigator with an entry or without one, and the opener hears which, once.
class SearchableListPage : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, CodeRole };
    using Closed = std::function<void(std::optional<EKycSearchableListModel>)>;

    SearchableListPage(QList<EKycSearchableListModel> entries, Navigator &navigator, Closed closed,
                       QObject *parent = nullptr);

    // The page's route; the page takes this state as its `page` argument.
    Route route();

    QString query() const { return m_query; }
    // Filters at once: every keystroke in the search field lands here.
    void setQuery(const QString &query);

    // The entry the list shows at `row`.
    EKycSearchableListModel entryAt(int row) const;

    // A tap on the entry at `row`: the page closes with it.
    Q_INVOKABLE void choose(int row);
    // The back row: the page closes with nothing.
    Q_INVOKABLE void goBack();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void queryChanged();
    void countChanged();

private:
    void close(std::optional<EKycSearchableListModel> result);

    QList<EKycSearchableListModel> m_entries;
    SearchIndex m_index;
    QList<qsizetype> m_shown; // positions in m_entries
    QString m_query;
    Navigator &m_navigator;
    Closed m_closed;
};

// Opens the search page over the current screen with `entries`; `picked` hears of the entry
// chosen, and nothing is heard when the page is closed by its back row. The page's state is
// `owner`'s child, so a picker that goes first takes it along.
void openSearchableList(Navigator &navigator, QObject *owner, const QList<EKycSearchableListModel> &entries,
                        std::function<void(const EKycSearchableListModel &)> picked);

} // namespace ekyc
