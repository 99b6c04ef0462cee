#pragma once

#include "ekyc/export.h"

#include <QObject>

namespace ekyc {

// Whether the app is in the foreground. Screens that hold a camera release it while the app is
// inactive and reopen it on return.
class EKYC_EXPORT ApplicationState : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    virtual bool isActive() const = 0;

Q_SIGNALS:
    void activeChanged(bool active);
};

} // namespace ekyc
