#pragma once

#include "ekyc/host_channel.h"

#include <QObject>

namespace ekyc {

// Reports named events to the host app. The module never depends on the host listening.
class EventHelper : public QObject {
    Q_OBJECT

public:
    explicit EventHelper(HostChannel &channel, QObject *parent = nullptr) : QObject(parent), m_channel(channel) {}

    // Hands the event to the host and goes on; a host that fails is only logged.
    Q_INVOKABLE void send(const QString &name, const QString &argument);

private:
    HostChannel &m_channel;
};

} // namespace ekyc
