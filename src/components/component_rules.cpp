#include "components/component_rules.h"

#include <cmath>

namespace ekyc {

namespace ComponentRules {

QString phoneCounterText(qsizetype length)
{
    return QStringLiteral("Còn lại %1/%2 số").arg(kPhoneNumberLength - length).arg(kPhoneNumberLength);
}

bool acceptsPress(bool enabled, bool isLoading)
{
    return enabled && !isLoading;
}

QString stepCircleImage(int circle, int currentStep)
{
    if (circle < 1 || circle > kStepCount)
        return {};
    if (circle < currentStep)
        return QStringLiteral("./assets/images/ic_indicator_passed.png");
    if (circle == currentStep)
        return QStringLiteral("./assets/images/ic_indicator_%1_active.png").arg(circle);
    // The first circle is never after a real step, so it has no inactive image.
    if (circle == 1)
        return {};
    return QStringLiteral("./assets/images/ic_indicator_%1_inactive.png").arg(circle);
}

QColor stepConnectorColor(int circle, int currentStep)
{
    return circle == currentStep ? Palette::kAccent : Palette::kInactiveConnector;
}

QString stepTitle(int currentStep)
{
    switch (currentStep) {
    case 1:
        return QStringLiteral("Bước 1: Thông tin cơ bản");
    case 2:
        return QStringLiteral("Bước 2: Chọn số tài khoản mong muốn");
    case 3:
        return QStringLiteral("Bước 3: Chụp CMND/ CCCD và quay video");
    case 4:
        return QStringLiteral("Bước 4: Thông tin bổ sung và dịch vụ");
    case 5:
        return QStringLiteral("Thành công");
    default:
        return {};
    }
}

QList<qreal> dashPositions(qreal width)
{
    const auto count = width > 0 ? qsizetype(std::floor(width / 10)) : 0;
    if (count == 1)
        return {0};
    QList<qreal> positions;
    positions.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        positions << (width - kDashWidth) * qreal(i) / qreal(count - 1);
    return positions;
}

} // namespace ComponentRules

} // namespace ekyc
