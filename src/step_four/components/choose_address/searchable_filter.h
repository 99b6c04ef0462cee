#pragma once

#include "step_four/components/choose_address/ekyc_searchable_list_model.h"

#include <QList>
#include <QString>

namespace ekyc {

// Whether the entry passes the search text: its unsigned name, its name or its code contains the
// text, all lower-cased. The search text keeps its own diacritics, so "ha noi" finds "Hà Nội"
// through the unsigned name, "Hà" through the name, and "hà noi" neither. The search text is
// brought to composed form (NFC) first, as makeSearchableEntry brings the names. An empty text
// passes.
bool passesSearch(const EKycSearchableListModel &entry, const QString &query);

// The entries that pass the search text, in list order.
QList<EKycSearchableListModel> filterEntries(const QList<EKycSearchableListModel> &entries, const QString &query);

// The same test over one list for many search texts (one per keystroke): the entries' texts are
// lower-cased once, when the index is made, so a keystroke only lower-cases what was typed.
class SearchIndex {
public:
    explicit SearchIndex(const QList<EKycSearchableListModel> &entries);

    // Positions, in list order, of the entries that pass the search text.
    QList<qsizetype> matching(const QString &query) const;

private:
    struct Keys {
        QString unsignedName;
        QString name;
        QString code;
    };
    static bool passes(const Keys &keys, const QString &loweredQuery);

    QList<Keys> m_keys;
};

} // namespace ekyc
