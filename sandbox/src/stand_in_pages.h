#pragma once

#include "router.h"

#include <string>
#include <vector>

namespace sandbox {

// The documents a customer opens in the system's browser from the flow: the general terms, the
// terms of the payment account, the debit card and electronic banking, and the app download page.
// The bank publishes the real ones; these stand in for them so that every link of the flow leads
// somewhere on a machine with only the sandbox.
class StandInPages {
public:
    struct Page {
        std::string path;
        std::string title;
        std::vector<std::string> paragraphs;
    };

    // Every stand-in page, by the path the module's default settings name.
    static const std::vector<Page> &pages();

    void install(Router &router) const;
};

} // namespace sandbox
