#include "support/recording_shell.h"

#include <QDebug>
#include <QTest>

#include <stdexcept>

namespace ekyc {

char *toString(const RecordingNavigator::Step &step)
{
    static const char *const names[] = {"open", "replace", "close", "closeToFirst", "closeModule"};
    QString text;
    QDebug(&text) << names[int(step.move)];
    if (step.route)
        QDebug(&text) << *step.route;
    return qstrdup(text.toUtf8().constData());
}

void RecordingDialogs::press(const QString &title)
{
    QVERIFY2(!shown.isEmpty(), "no dialog was shown");
    for (const auto &button : shown.last().buttons) {
        if (button.title == title) {
            if (button.onPressed)
                button.onPressed();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("the dialog has no button \"%1\"").arg(title)));
}

void RecordingHostChannel::invoke(const QString &method, const QString &argument)
{
    if (failing)
        throw std::runtime_error("no handler for the event channel");
    events.append({method, argument});
}

} // namespace ekyc
