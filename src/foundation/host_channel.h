#pragma once

#include "ekyc/host_channel.h"

#include <cstdio>

namespace ekyc {

// The standalone app's host: each event becomes one JSON line on a stream (standard output).
class JsonLinesHostChannel final : public HostChannel {
public:
    explicit JsonLinesHostChannel(FILE *stream = stdout) : m_stream(stream) {}
    // Throws when the line could not be written whole.
    void invoke(const QString &method, const QString &argument) override;

private:
    FILE *m_stream;
};

} // namespace ekyc
