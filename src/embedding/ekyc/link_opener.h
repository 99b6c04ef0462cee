#pragma once

#include "ekyc/export.h"

#include <QUrl>

namespace ekyc {

// Hands web addresses (terms documents, the app download page) to the system's browser.
class EKYC_EXPORT LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Whether open() would reach a browser: a valid http(s) address the system can hand over.
    virtual bool canLaunch(const QUrl &url) const = 0;
    // False when the system refused the address.
    virtual bool launch(const QUrl &url) = 0;
};

} // namespace ekyc
