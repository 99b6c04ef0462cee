#pragma once

#include "api.h"
#include "records.h"

namespace sandbox {

// The application as the step-four screens read it. Values the customer has submitted come first;
// before that, what the identity card showed.
class LeadView {
public:
    explicit LeadView(const Lead &lead);

    Json forPersonalInfo() const;                  // get-lead
    Json forServices(bool userNameEditable) const; // leadInfo
    Json finish(std::int64_t now) const;

private:
    std::string personal(const char *key) const;
    std::string services(const char *key) const;
    bool personalFlag(const char *key, bool fallback) const;
    bool servicesFlag(const char *key, bool fallback) const;
    std::string identity(const char *key) const;
    void addAddresses(Json &data) const;

    const Lead &m_lead;
    Json m_identity;
    Json m_personal;
    Json m_services;
};

} // namespace sandbox
