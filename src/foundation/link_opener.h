#pragma once

#include "ekyc/link_opener.h"

namespace ekyc {

// The desktop's (and the phone's) own handler, through QDesktopServices.
class DesktopLinkOpener final : public LinkOpener {
public:
    bool canLaunch(const QUrl &url) const override;
    bool launch(const QUrl &url) override;
};

} // namespace ekyc
