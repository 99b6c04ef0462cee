#include "shell/dialog_service.h"

namespace ekyc {

void ModalDialogService::showAlert(AlertDialog dialog)
{
    m_dialog = std::move(dialog);
    Q_EMIT dialogChanged();
}

void ModalDialogService::press(int index)
{
    if (!m_dialog || index < 0 || index >= m_dialog->buttons.size())
        return;
    const auto action = m_dialog->buttons.at(index).onPressed;
    m_dialog.reset();
    Q_EMIT dialogChanged();
    if (action)
        action();
}

QStringList ModalDialogService::buttonTitles() const
{
    QStringList titles;
    if (m_dialog) {
        for (const auto &button : m_dialog->buttons)
            titles << button.title;
    }
    return titles;
}

} // namespace ekyc
