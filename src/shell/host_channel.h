#pragma once

#include <QString>

#include <QCoroTask>

#include <cstdio>

namespace ekyc {

// The "event" method channel to the host app: one call per event, the method name is the
// event's name and the single argument its text.
class HostChannel {
public:
    virtual ~HostChannel() = default;
    // Completes when the host has answered; throws when there is no handler or the host fails.
    virtual QCoro::Task<> invoke(QString method, QString argument) = 0;
};

// The standalone app's host: each event becomes one JSON line on a stream (standard output).
class JsonLinesHostChannel final : public HostChannel {
public:
    explicit JsonLinesHostChannel(FILE *stream = stdout) : m_stream(stream) {}
    QCoro::Task<> invoke(QString method, QString argument) override;

private:
    FILE *m_stream;
};

} // namespace ekyc
