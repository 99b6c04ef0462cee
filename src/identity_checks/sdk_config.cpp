#include "identity_checks/sdk_config.h"

#include <QString>

#include <cmath>

namespace ekyc {

SdkConfig laidOut(SdkConfig config)
{
    const QSizeF screen = config.screenSize;
    // Written so that a screen size that is not a number fails too.
    if (!(screen.width() > 0 && screen.height() > 0) || !std::isfinite(screen.width()) ||
        !std::isfinite(screen.height()))
        throw ConfigError(QStringLiteral("a %1 x %2 screen has no points to place the guide frame on")
                              .arg(screen.width())
                              .arg(screen.height())
                              .toStdString());
    const MaskView &mask = config.maskView;
    for (const double value : {mask.left, mask.top, mask.width, mask.height})
        if (!std::isfinite(value))
            throw ConfigError("the guide frame's place and size must be numbers");
    return config;
}

} // namespace ekyc
