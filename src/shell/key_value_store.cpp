#include "shell/key_value_store.h"

std::optional<QString> MemoryKeyValueStore::read(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

void MemoryKeyValueStore::write(const QString &key, const QString &value)
{
    m_values.insert(key, value);
}

void MemoryKeyValueStore::remove(const QString &key)
{
    m_values.remove(key);
}

SettingsKeyValueStore::SettingsKeyValueStore(const QString &filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

std::optional<QString> SettingsKeyValueStore::read(const QString &key) const
{
    if (m_settings->status() != QSettings::NoError)
        throw StoreError("the key-value store cannot be read: " + m_settings->fileName().toStdString());
    if (!m_settings->contains(key))
        return std::nullopt;
    return m_settings->value(key).toString();
}

void SettingsKeyValueStore::write(const QString &key, const QString &value)
{
    m_settings->setValue(key, value);
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        throw StoreError("the key-value store cannot be written: " + m_settings->fileName().toStdString());
}
