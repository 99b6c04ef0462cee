#pragma once

#include "shell/host_channel.h"

#include <QCoroTask>
#include <QObject>

namespace ekyc {

// Reports named events to the host app. The module never depends on the host listening.
class EventHelper : public QObject {
    Q_OBJECT
public:
    explicit EventHelper(HostChannel &channel, QObject *parent = nullptr) : QObject(parent), m_channel(channel) {}

    // Completes when the host answered or the call failed; a failure is swallowed.
    QCoro::Task<> registerEvent(QString name, QString argument);
    // For views: sends without waiting.
    Q_INVOKABLE void send(const QString &name, const QString &argument) { registerEvent(name, argument); }

private:
    HostChannel &m_channel;
};

} // namespace ekyc
