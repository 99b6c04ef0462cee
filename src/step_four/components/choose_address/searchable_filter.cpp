#include "step_four/components/choose_address/searchable_filter.h"

namespace ekyc {

SearchIndex::SearchIndex(const QList<EKycSearchableListModel> &entries)
{
    m_keys.reserve(entries.size());
    for (const EKycSearchableListModel &entry : entries)
        m_keys.append({entry.unsignedName.toLower(), entry.name.toLower(), entry.code.toLower()});
}

bool SearchIndex::passes(const Keys &keys, const QString &loweredQuery)
{
    // Lower-casing both sides rather than comparing case-insensitively: Qt's case-insensitive
    // search folds case, which is not the same mapping for every character.
    return keys.unsignedName.contains(loweredQuery) || keys.name.contains(loweredQuery) ||
           keys.code.contains(loweredQuery);
}

QList<qsizetype> SearchIndex::matching(const QString &query) const
{
    // Some keyboards type a mark as its own character after the letter: composed, the typed text
    // compares with the entries' names, which are composed too.
    const QString lowered = query.normalized(QString::NormalizationForm_C).toLower();
    QList<qsizetype> rows;
    rows.reserve(m_keys.size());
    for (qsizetype row = 0; row < m_keys.size(); ++row) {
        if (passes(m_keys[row], lowered))
            rows.append(row);
    }
    return rows;
}

bool passesSearch(const EKycSearchableListModel &entry, const QString &query)
{
    return !SearchIndex({entry}).matching(query).isEmpty();
}

QList<EKycSearchableListModel> filterEntries(const QList<EKycSearchableListModel> &entries, const QString &query)
{
    QList<EKycSearchableListModel> passing;
    for (qsizetype row : SearchIndex(entries).matching(query))
        passing.append(entries[row]);
    return passing;
}

} // namespace ekyc
