#pragma once

#include "shell/host_channel.h"

#include <QCoroTask>

// Reports named events to the host app. The module never depends on the host listening.
class EventHelper {
public:
    explicit EventHelper(HostChannel &channel) : m_channel(channel) {}

    // Completes when the host answered or the call failed; a failure is swallowed.
    QCoro::Task<> registerEvent(QString name, QString argument);

private:
    HostChannel &m_channel;
};
