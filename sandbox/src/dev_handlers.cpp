#include "dev_handlers.h"

#include "identity_book.h"

namespace sandbox {

void DevHandlers::install(Router &router)
{
    router.json("GET", "/dev/otp", Access::Development, [this](Call &call) { return latestOtp(call); });
    router.json("PUT", "/dev/identity", Access::Development, [this](Call &call) { return setIdentity(call); });
    router.json("POST", "/dev/liveness", Access::Development, [this](Call &call) { return refuseLiveness(call); });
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

Json DevHandlers::setIdentity(Call &call)
{
    const JsonBody body = JsonBody::parse(call.request);
    const std::string pid = body.text("forPid", 32);
    const auto identity = IdentityBook::configured(pid, body.value());
    m_services.repository.inTransaction([&](Repository &repo) { repo.setTestIdentity(pid, identity.dump()); });
    return success(call, identity);
}

Json DevHandlers::refuseLiveness(Call &call)
{
    const JsonBody body = JsonBody::parse(call.request);
    const auto &count = body.value().at("refuseNext");
    if (!count.is_number_integer() || count.get<int>() < 0) {
        throw ApiError(400, codes::invalidField, "refuseNext must be a whole number, 0 or more");
    }
    m_services.liveness.refuseNext(count.get<int>());
    return success(call, Json{{"refuseNext", count.get<int>()}});
}

} // namespace sandbox
