#include "helpers/event_helper.h"

#include "foundation/logging.h"

#include <exception>

namespace ekyc {

void EventHelper::send(const QString &name, const QString &argument)
{
    try {
        m_channel.invoke(name, argument);
    } catch (const std::exception &e) {
        qCDebug(lcShell) << "host event" << name << "was not delivered:" << e.what();
    } catch (...) {
        qCDebug(lcShell) << "host event" << name << "was not delivered";
    }
}

} // namespace ekyc
