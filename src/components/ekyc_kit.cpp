#include "ekyc_kit.h"

#include "components/asset_url.h"
#include "components/component_rules.h"
#include "fonts.h"

namespace ekyc {

int EKycKit::phoneNumberLength() const
{
    return ComponentRules::kPhoneNumberLength;
}

int EKycKit::stepCount() const
{
    return ComponentRules::kStepCount;
}

qreal EKycKit::dashWidth() const
{
    return ComponentRules::kDashWidth;
}

QColor EKycKit::textColor() const
{
    return Palette::kText;
}

QColor EKycKit::secondaryTextColor() const
{
    return Palette::kSecondaryText;
}

QColor EKycKit::disabledTextColor() const
{
    return Palette::kDisabledText;
}

QColor EKycKit::accentColor() const
{
    return Palette::kAccent;
}

QColor EKycKit::errorColor() const
{
    return Palette::kError;
}

QColor EKycKit::fieldBorderColor() const
{
    return Palette::kFieldBorder;
}

QColor EKycKit::actionButtonColor() const
{
    return Palette::kActionButton;
}

QColor EKycKit::actionButtonDisabledColor() const
{
    return Palette::kActionButtonDisabled;
}

QString EKycKit::mediumFamily() const
{
    return Fonts::kMediumFamily;
}

QString EKycKit::semiBoldFamily() const
{
    return Fonts::kSemiBoldFamily;
}

QUrl EKycKit::asset(const QString &designPath) const
{
    return assetUrl(designPath);
}

QString EKycKit::phoneCounterText(int length) const
{
    return ComponentRules::phoneCounterText(length);
}

bool EKycKit::acceptsPress(bool enabled, bool isLoading) const
{
    return ComponentRules::acceptsPress(enabled, isLoading);
}

QUrl EKycKit::stepCircleSource(int circle, int currentStep) const
{
    return assetUrl(ComponentRules::stepCircleImage(circle, currentStep));
}

QColor EKycKit::stepConnectorColor(int circle, int currentStep) const
{
    return ComponentRules::stepConnectorColor(circle, currentStep);
}

QString EKycKit::stepTitle(int currentStep) const
{
    return ComponentRules::stepTitle(currentStep);
}

QVariantList EKycKit::dashPositions(qreal width) const
{
    QVariantList positions;
    for (qreal x : ComponentRules::dashPositions(width))
        positions.append(x);
    return positions;
}

} // namespace ekyc
