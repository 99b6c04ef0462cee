#include "ekyc/key_value_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace ekyc {

namespace {
constexpr QFile::Permissions ownerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions ownerOnlyFolder = ownerOnlyFile | QFile::ExeOwner;

// Creates the missing folders above filePath owner-only; folders that exist keep their modes (one
// may be the user's own, or /tmp). Each is created no wider than owner-only, then set to exactly
// that whatever the umask took away.
bool makeOwnerOnlyFolders(const QString &filePath)
{
    QStringList missing;
    for (QString folder = QFileInfo(filePath).absolutePath(); !QFileInfo::exists(folder);
         folder = QFileInfo(folder).absolutePath())
        missing.prepend(folder);
    for (const QString &folder : std::as_const(missing)) {
        if (!QDir().mkdir(folder, ownerOnlyFolder) || !QFile::setPermissions(folder, ownerOnlyFolder))
            return false;
    }
    return true;
}

// QSettings creates a missing file as the umask allows, and keeps the mode of one that exists when
// it writes it anew; so the file must exist owner-only before it is written. One an earlier version
// left readable is closed too.
bool makeOwnerOnlyFile(const QString &filePath)
{
    if (!QFileInfo::exists(filePath)) {
        if (!makeOwnerOnlyFolders(filePath))
            return false;
        QFile file(filePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnlyFile))
            return false;
    }
    return QFile::setPermissions(filePath, ownerOnlyFile);
}
} // namespace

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
    // The file holds the token.
    if (!makeOwnerOnlyFile(m_settings->fileName()))
        throw StoreError("the key-value store cannot be made owner-only: " + m_settings->fileName().toStdString());
    m_settings->setValue(key, value);
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        throw StoreError("the key-value store cannot be written: " + m_settings->fileName().toStdString());
}

} // namespace ekyc
