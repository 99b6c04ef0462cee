#pragma once

#include "router.h"
#include "services.h"

#include <string>

namespace sandbox {

// What a web view or an image loader opens: the contract, the guide page and the card pictures.
class PageHandlers {
public:
    PageHandlers(Services &services, const Authenticator &authenticator);
    void install(Router &router);

private:
    void contract(Call &call);
    void tutorial(Call &call);
    void cardPicture(Call &call);

    Services &m_services;
    const Authenticator &m_authenticator;
};

} // namespace sandbox
