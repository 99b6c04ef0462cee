#include "foundation/link_opener.h"

#include <QDesktopServices>

namespace ekyc {

bool DesktopLinkOpener::canLaunch(const QUrl &url) const
{
    // Nothing but web pages: a file: or custom-scheme address from a setting could start a local program.
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

bool DesktopLinkOpener::launch(const QUrl &url)
{
    return canLaunch(url) && QDesktopServices::openUrl(url);
}

} // namespace ekyc
