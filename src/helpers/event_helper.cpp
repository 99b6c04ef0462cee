#include "helpers/event_helper.h"

#include "shell/logging.h"

namespace ekyc {

QCoro::Task<> EventHelper::registerEvent(QString name, QString argument)
{
    try {
        co_await m_channel.invoke(name, argument);
    } catch (const std::exception &e) {
        qCDebug(lcShell) << "host event" << name << "was not delivered:" << e.what();
    }
}

} // namespace ekyc
