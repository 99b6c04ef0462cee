#pragma once

#include <QString>

namespace ekyc {

// The platform the module believes it runs on. It is a setting rather than a compile-time
// switch so that the Android- and iOS-only behaviour can be exercised on a desktop.
enum class Platform { Android, Ios, Desktop };

constexpr Platform buildPlatform()
{
#if defined(Q_OS_IOS)
    return Platform::Ios;
#elif defined(Q_OS_ANDROID)
    return Platform::Android;
#else
    return Platform::Desktop;
#endif
}

// Sent as the "clientId" header and as the "channel" of the step-one requests.
inline QString clientIdentifier(Platform platform)
{
    return platform == Platform::Ios ? QStringLiteral("MOBILE_KMW/ios") : QStringLiteral("MOBILE_KMW/android");
}

} // namespace ekyc
