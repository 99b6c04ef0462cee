#pragma once

#include <functional>

class QObject;

namespace ekyc {

// Told how far an upload's body has gone out, in whole percent, each time the figure changes; on
// `receiver`'s thread, and only while it lives.
struct UploadProgress {
    QObject *receiver = nullptr;
    std::function<void(int percent)> report;
};

} // namespace ekyc
