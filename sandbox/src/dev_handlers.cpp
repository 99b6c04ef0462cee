#include "dev_handlers.h"

namespace sandbox {

void DevHandlers::install(Router &router)
{
    router.json("GET", "/dev/otp", Access::Development, [this](Call &call) { return latestOtp(call); });
    router.json("POST", "/dev/faults", Access::Development, [this](Call &call) { return setFault(call); });
    router.json("DELETE", "/dev/faults", Access::Development, [this](Call &call) {
        m_services.faults.clear();
        return success(call, Json::object());
    });
}

Json DevHandlers::latestOtp(Call &call)
{
    const std::string phone = call.request.get_param_value("phone");
    const auto entry = m_services.outbox.latest(phone);
    if (!entry) {
        throw ApiError(404, codes::notFound, "No OTP was sent to this phone number.");
    }
    return success(
        call,
        Json{{"phone", phone}, {"otp", entry->otp}, {"purpose", entry->purpose}, {"expiresAt", entry->expiresAt}});
}

Json DevHandlers::setFault(Call &call)
{
    const JsonBody body = JsonBody::parse(call.request);
    const std::string path = body.text("path", 512);
    m_services.faults.set(path, FaultInjector::parse(body.value()));
    m_services.log.line("fault planned for " + path);
    return success(call, Json::object());
}

} // namespace sandbox
