#pragma once

#include <QObject>

namespace ekyc {

// Base of the step state holders: state changes only through the holder's operations, which
// call notifyListeners() where the screens must redraw. `revision` changes with every
// notification, so a text field can take the owner's current values again even when they
// compare equal to what it showed (the owner "redraws" it).
class ChangeNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    using QObject::QObject;

    int revision() const { return m_revision; }

Q_SIGNALS:
    void changed();

protected:
    void notifyListeners()
    {
        ++m_revision;
        Q_EMIT changed();
    }

private:
    int m_revision = 0;
};

} // namespace ekyc
