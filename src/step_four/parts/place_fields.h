#pragma once

#include <QString>

namespace ekyc {

// The code and the name of one level of a form's address.
struct PlaceFields {
    QString *code;
    QString *name;

    void write(const QString &newCode, const QString &newName) const
    {
        *code = newCode;
        *name = newName;
    }
};

} // namespace ekyc
