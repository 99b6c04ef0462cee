#include "apis/device_info.h"

#include <QFile>

#include <sys/utsname.h>

#if defined(Q_OS_ANDROID)
#include <QJniObject>

#endif

namespace ekyc {

namespace {
std::optional<QString> nonEmpty(QString text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QString> machineIdentifier()
{
    utsname names{};
    if (uname(&names) != 0)
        return std::nullopt;
    return nonEmpty(QString::fromUtf8(names.machine));
}
} // namespace

SystemDeviceInfo::SystemDeviceInfo(Platform platform, QString productNameFile)
    : m_platform(platform), m_productNameFile(std::move(productNameFile))
{
}

std::optional<QString> SystemDeviceInfo::deviceIdentifier()
{
    return m_platform == Platform::Ios ? machineIdentifier() : deviceModel();
}

std::optional<QString> SystemDeviceInfo::deviceModel() const
{
#if defined(Q_OS_ANDROID)
    return nonEmpty(QJniObject::getStaticObjectField("android/os/Build", "MODEL", "Ljava/lang/String;").toString());
#else
    QFile file(m_productNameFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return nonEmpty(QString::fromUtf8(file.readAll()));
#endif
}

} // namespace ekyc
