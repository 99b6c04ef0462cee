#pragma once

#include <QList>
#include <QVariant>
#include <QVariantList>

namespace ekyc {

// A list of gadgets as QML takes it: compiled bindings hand a typed list to a Repeater as it
// is, and a Repeater only takes variant lists.
template <typename T> QVariantList toVariantList(const QList<T> &values)
{
    QVariantList list;
    list.reserve(values.size());
    for (const T &value : values)
        list.append(QVariant::fromValue(value));
    return list;
}

} // namespace ekyc
