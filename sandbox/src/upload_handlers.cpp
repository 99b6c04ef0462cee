#include "upload_handlers.h"

#include "identity_book.h"
#include "media_check.h"
#include "reference_data.h"
#include "step_codes.h"
#include "step_two_handlers.h"

namespace sandbox {

struct UploadHandlers::Kind {
    const char *path;
    const char *name; // stored with the upload record
    const char *after;
    const char *reaches;
    bool video;
    std::size_t maxBytes;
    const char *refusal;
};

namespace {
constexpr std::size_t multipartOverhead = 64 * 1024;

const UploadHandlers::Kind kinds[] = {
    {"/user-api/lead-auth/private/api/pid/front", "front", steps::accountChosen, steps::frontRead, false,
     10 * 1024 * 1024, "Ảnh mặt trước giấy tờ không hợp lệ, quý khách vui lòng chụp lại."},
    {"/user-api/lead-auth/private/api/pid/back", "back", steps::frontRead, steps::backRead, false, 10 * 1024 * 1024,
     "Ảnh mặt sau giấy tờ không hợp lệ, quý khách vui lòng chụp lại."},
    {"/user-api/lead-auth/private/api/pid/liveness", "liveness", steps::backRead, steps::livenessPassed, true,
     32 * 1024 * 1024, "Video xác thực khuôn mặt không hợp lệ, quý khách vui lòng thực hiện lại."},
};

Json frontData(const Json &identity, const Lead &lead, const std::string &requestId)
{
    const std::string street = identity.at("street");
    const auto place = ReferenceData::instance().placeOfWard(identity.at("wardCode"));
    return Json{{"pid", identity.at("pid")},
                {"name", identity.at("name")},
                {"dob", identity.at("dob")},
                {"doe", identity.at("doe")},
                {"address", fullAddress(street, *place)},
                {"message", "Đọc thông tin giấy tờ thành công"},
                {"code", 0},
                {"croppedImage", ""},
                {"home", identity.at("home")},
                {"nationality", identity.at("nationality")},
                {"phone", lead.phone},
                {"requestId", requestId},
                {"residentialDistrict", place->district->name},
                {"residentialDistrictCode", place->district->code},
                {"residentialProvince", place->province->name},
                {"residentialProvinceCode", place->province->code},
                {"residentialStreet", street},
                {"residentialWard", place->ward->name},
                {"residentialWardCode", place->ward->code},
                {"sessionId", lead.sessionId},
                {"sex", identity.at("sex")},
                {"type", identity.at("frontType")},
                {"typeNew", identity.at("frontType")}};
}
} // namespace

void UploadHandlers::install(Router &router)
{
    for (const auto &kind : kinds) {
        router.json(
            "POST", kind.path, Access::Private, [this, &kind](Call &call) { return receive(call, kind); },
            kind.maxBytes + multipartOverhead);
    }
}

Json UploadHandlers::receive(Call &call, const Kind &kind)
{
    const Lead &caller = call.requireLead();
    requireOpen(caller);
    if (!steps::reached(caller.lastStep, kind.after)) {
        throw ApiError(200, codes::stepOrder, texts::stepOrder);
    }
    if (steps::reached(caller.lastStep, steps::livenessPassed)) {
        return failure(call, codes::stepPassed, texts::stepPassed);
    }
    if (!call.request.is_multipart_form_data() || !call.request.has_file("file")) {
        throw ApiError(400, codes::badRequest, "Thiếu tệp tải lên (trường \"file\").");
    }
    const auto file = call.request.get_file_value("file");
    const bool valid =
        file.content.size() <= kind.maxBytes && (kind.video ? media::isMp4(file.content) : media::isJpeg(file.content));
    const auto now = m_services.clock.nowSeconds();
    if (!valid) {
        m_services.repository.inTransaction([&](Repository &repo) {
            Lead lead = *repo.leadById(caller.id);
            if (!kind.video) {
                lead.lastStep = steps::furthest(lead.lastStep, steps::documentStarted);
                lead.updatedAt = now;
                repo.updateLead(lead);
            }
        });
        return failure(call, kind.video ? "LIV-02" : "DOC-01", kind.refusal);
    }
    const auto size = static_cast<std::int64_t>(file.content.size());
    // Checked before the file is written, and again with the lead as it stands when it is recorded.
    if (auto refused = refusal(call, caller, size)) {
        return *refused;
    }
    const std::string stored = m_services.files.save(file.content, kind.video ? ".mp4" : ".jpg");
    std::vector<std::string> unused{stored};
    Json answer;
    try {
        answer = m_services.repository.inTransaction([&](Repository &repo) {
            Lead lead = *repo.leadById(caller.id);
            if (auto refused = refusal(call, lead, size)) {
                return *refused;
            }
            unused = repo.replaceUpload(lead.id, kind.name, stored, size, now);
            lead.uploadedBytes += size;
            lead.updatedAt = now;
            Json accepted = accept(call, kind, lead, repo);
            repo.updateLead(lead);
            return accepted;
        });
    } catch (...) {
        m_services.files.remove(stored);
        throw;
    }
    for (const auto &name : unused) {
        m_services.files.remove(name);
    }
    return answer;
}

std::optional<Json> UploadHandlers::refusal(const Call &call, const Lead &lead, std::int64_t bytes) const
{
    // Liveness passed ends step three: no picture or video replaces what the application was
    // accepted with.
    if (steps::reached(lead.lastStep, steps::livenessPassed)) {
        return failure(call, codes::stepPassed, texts::stepPassed);
    }
    if (lead.uploadedBytes + bytes > m_services.uploadBudgetBytes) {
        return failure(call, codes::uploadBudget, texts::uploadBudget);
    }
    return std::nullopt;
}

Json UploadHandlers::accept(Call &call, const Kind &kind, Lead &lead, Repository &repo)
{
    if (!kind.video) {
        lead.lastStep = steps::furthest(lead.lastStep, steps::documentStarted);
    }
    Json identity = lead.identity.empty() ? Json::object() : Json::parse(lead.identity);
    if (std::string(kind.name) == "front") {
        identity = IdentityBook::lookUp(repo, lead.pid);
        if (identity.at("pid") != lead.pid) {
            return failure(call, "DOC-02", "Số giấy tờ trên ảnh không khớp với số CMND/CCCD đã đăng ký.");
        }
        lead.identity = identity.dump();
        lead.lastStep = steps::furthest(lead.lastStep, kind.reaches);
        return success(call, frontData(identity, lead, call.requestId));
    }
    if (kind.video && m_services.liveness.takeRefusal()) {
        return failure(call, "LIV-01", "Xác thực khuôn mặt không thành công, quý khách vui lòng thực hiện lại.");
    }
    lead.lastStep = steps::furthest(lead.lastStep, kind.reaches);
    Json data{{"issueDate", identity.value("issueDate", "")}, {"issueLoc", identity.value("issueLoc", "")}};
    if (!kind.video) {
        data["type"] = identity.value("backType", "");
    }
    return success(call, std::move(data));
}

} // namespace sandbox
