#pragma once

#include "ekyc/platform.h"

#include <QString>

#include <optional>

namespace ekyc {

// What the service is told the device is (the "deviceType" header when the host left none).
class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;
    // Nothing when the system cannot tell.
    virtual std::optional<QString> deviceIdentifier() = 0;
};

// iOS: the hardware machine identifier (such as "iPhone14,2"). Android: the device model.
// Desktop Linux: the product name the firmware reports.
class SystemDeviceInfo final : public DeviceInfo {
public:
    explicit SystemDeviceInfo(Platform platform,
                              QString productNameFile = QStringLiteral("/sys/class/dmi/id/product_name"));
    std::optional<QString> deviceIdentifier() override;

private:
    std::optional<QString> deviceModel() const;

    Platform m_platform;
    QString m_productNameFile;
};

} // namespace ekyc
