#pragma once

#include "ekyc/export.h"

#include <QHash>
#include <QSettings>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace ekyc {

// Keys the host app and the module share in the key-value store.
namespace HostKeys {
inline const QString jwt = QStringLiteral("JWT");
inline const QString partnerCode = QStringLiteral("PARTNER_CODE");
inline const QString campaignCode = QStringLiteral("CAMPAIGN_CODE");
inline const QString deviceType = QStringLiteral("DEVICE_TYPE");
} // namespace HostKeys

// The store could not be read or written; the service call that needed it fails.
class EKYC_EXPORT StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The persistent key-value store shared with the host app. A read of a key that was never
// written yields nothing, which is not the same as an empty text.
class EKYC_EXPORT KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual std::optional<QString> read(const QString &key) const = 0;
    virtual void write(const QString &key, const QString &value) = 0;
};

// For tests and for hosts that keep the values themselves.
class EKYC_EXPORT MemoryKeyValueStore final : public KeyValueStore {
public:
    std::optional<QString> read(const QString &key) const override;
    void write(const QString &key, const QString &value) override;
    void remove(const QString &key);

private:
    QHash<QString, QString> m_values;
};

// The standalone app's store: an INI file that survives restarts.
class EKYC_EXPORT SettingsKeyValueStore final : public KeyValueStore {
public:
    explicit SettingsKeyValueStore(const QString &filePath);
    std::optional<QString> read(const QString &key) const override;
    void write(const QString &key, const QString &value) override;

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace ekyc
