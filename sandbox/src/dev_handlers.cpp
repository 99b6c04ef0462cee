/*
 * Registers the development routes and answers them by reading or changing the state of the shared
 * services. Most handlers are short: they parse the request, hand the value to one service and
 * echo the outcome. Placing an application at step four is the exception, checking ownership and
 * filling in several fields within one repository transaction. Input a handler refuses is reported
 * by throwing ApiError.
 */
#include "dev_handlers.h"

#include "identity_book.h"
#include "step_codes.h"

namespace sandbox {

// The handlers capture this object, so it must outlive the router's use of them.
void DevHandlers::install(Router &router)
{
    router.json("GET", "/dev/otp", Access::Development, [this](Call &call) { return latestOtp(call); });
    router.json("PUT", "/dev/identity", Access::Development, [this](Call &call) { return setIdentity(call); });
    router.json("POST", "/dev/liveness", Access::Development, [this](Call &call) { return refuseLiveness(call); });
    router.json("POST", "/dev/faults", Access::Development, [this](Call &call) { return setFault(call); });
    router.json("POST", "/dev/step-four", Access::Development, [this](Call &call) { return putAtStepFour(call); });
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
    // The same body carries both the target and the plan. A plan that parse() refuses throws
    // before set() runs, leaving the faults already planned untouched. The path may include a
    // query, which set() splits off.
    m_services.faults.set(path, FaultInjector::parse(body.value()));
    m_services.log.line("fault planned for " + path);
    return success(call, Json::object());
}

Json DevHandlers::setIdentity(Call &call)
{
    const JsonBody body = JsonBody::parse(call.request);
    // forPid is the number the identity is stored under, separate from the "pid" inside the
    // identity. The two may differ here, but putAtStepFour refuses such a pair.
    const std::string pid = body.text("forPid", 32);
    const auto identity = IdentityBook::configured(pid, body.value());
    m_services.repository.inTransaction([&](Repository &repo) { repo.setTestIdentity(pid, identity.dump()); });
    return success(call, identity);
}

Json DevHandlers::refuseLiveness(Call &call)
{
    const JsonBody body = JsonBody::parse(call.request);
    const auto &count = body.value().at("refuseNext");
    // The type is tested before the value is converted, so 2.5 is refused instead of being cut to
    // 2.
    if (!count.is_number_integer() || count.get<int>() < 0) {
        throw ApiError(400, codes::invalidField, "refuseNext must be a whole number, 0 or more");
    }
    m_services.liveness.refuseNext(count.get<int>());
    return success(call, Json{{"refuseNext", count.get<int>()}});
}

// What steps one to three leave on an application, without the camera: the phone number as
// account number (a regular one when another application holds it), the document reading of the
// configured identity, and a passed liveness check. Signing in on that phone and ID then resumes at
// the personal information form.
Json DevHandlers::putAtStepFour(Call &call)
{
    const JsonBody body = JsonBody::parse(call.request);
    const std::string phone = body.text("phone", 32);
    const std::string pid = body.text("pid", 32);
    if (!isPhoneNumber(phone) || !isIdNumber(pid)) {
        throw ApiError(400, codes::invalidField,
                       "phone must be a mobile number and pid an ID number of 9 or 12 digits");
    }
    const auto now = m_services.clock.nowSeconds();
    const Lead lead = m_services.repository.inTransaction([&](Repository &repo) {
        // This check and the next cover both directions of the pairing. If phone A belongs to ID
        // 1, asking for A with ID 2 stops here, and asking for phone B with ID 1 stops at the next
        // one. An exact match goes on with the existing application.
        const auto owner = repo.leadByPhone(phone);
        if (owner && owner->pid != pid) {
            throw ApiError(409, codes::invalidField, "this phone belongs to another application");
        }
        auto found = repo.leadByPid(pid);
        if (found && found->phone != phone) {
            throw ApiError(409, codes::invalidField, "this ID number is registered with another phone");
        }
        if (found && found->status == "COMPLETED") {
            throw ApiError(409, codes::invalidField, "this application is already complete");
        }
        if (!found) {
            Lead fresh;
            fresh.pid = pid;
            fresh.phone = phone;
            fresh.channel = "MOBILE_KMW/android";
            fresh.createdAt = now;
            fresh.id = repo.insertLead(fresh);
            // Reads the new row back so that new and existing applications continue from a stored
            // Lead.
            found = repo.leadById(fresh.id);
        }
        Lead &seeded = *found;
        // Only an application without an account type gets one, so repeating the call keeps an
        // earlier choice of number and fees.
        if (seeded.accountType.empty()) {
            const bool taken = repo.accountNumberTaken(phone, seeded.id);
            seeded.accountType = taken ? "NORMAL" : "PHONE";
            // Left empty when the phone number is taken; FinalStepHandlers::confirm allocates a
            // regular number for an application that reaches it without one.
            seeded.accountNumber = taken ? "" : phone;
            seeded.onlineFee = taken ? "" : "0";
            seeded.offlineFee = taken ? "" : "0";
        }
        // An identity already stored on the application is kept, so one configured later through
        // setIdentity does not replace it.
        if (seeded.identity.empty()) {
            const auto identity = IdentityBook::lookUp(repo, pid);
            // The application is found by pid, so its document reading has to carry the same
            // number.
            if (identity.at("pid") != pid) {
                throw ApiError(409, codes::invalidField, "the identity configured for this ID carries another number");
            }
            seeded.identity = identity.dump();
        }
        // Combines the stored step with the target instead of overwriting it, so an application
        // already past this point is not moved back.
        seeded.lastStep = steps::furthest(seeded.lastStep, steps::livenessPassed);
        seeded.updatedAt = now;
        repo.updateLead(seeded);
        return seeded;
    });
    m_services.log.line("application of " + pid + " put at step four");
    return success(call, Json{{"pid", lead.pid},
                              {"phone", lead.phone},
                              {"lastStep", lead.lastStep},
                              {"type", lead.accountType},
                              {"accountNumber", lead.accountNumber}});
}

} // namespace sandbox
