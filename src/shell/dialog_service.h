#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace ekyc {

// A modal alert with a title, one or more paragraphs and its buttons. Every button closes the
// dialog first and then runs its action.
struct AlertDialog {
    struct Button {
        QString title;
        std::function<void()> onPressed; // may be empty: the button only closes
    };

    QString key; // identity of the dialog, for tests and diagnostics
    QString title;
    QStringList paragraphs;
    QList<Button> buttons;
};

class DialogService {
public:
    virtual ~DialogService() = default;
    virtual void showAlert(AlertDialog dialog) = 0;
};

// The dialog the QML root shows. One dialog at a time; a new one replaces an open one.
class ModalDialogService : public QObject, public DialogService {
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible NOTIFY dialogChanged)
    Q_PROPERTY(QString key READ key NOTIFY dialogChanged)
    Q_PROPERTY(QString title READ title NOTIFY dialogChanged)
    Q_PROPERTY(QStringList paragraphs READ paragraphs NOTIFY dialogChanged)
    Q_PROPERTY(QStringList buttonTitles READ buttonTitles NOTIFY dialogChanged)

public:
    using QObject::QObject;

    void showAlert(AlertDialog dialog) override;
    // Closes the dialog, then runs the action of the button at `index`.
    Q_INVOKABLE void press(int index);

    bool visible() const { return m_dialog.has_value(); }
    QString key() const { return m_dialog ? m_dialog->key : QString(); }
    QString title() const { return m_dialog ? m_dialog->title : QString(); }
    QStringList paragraphs() const { return m_dialog ? m_dialog->paragraphs : QStringList(); }
    QStringList buttonTitles() const;

Q_SIGNALS:
    void dialogChanged();

private:
    std::optional<AlertDialog> m_dialog;
};

} // namespace ekyc
