#pragma once

#include "database.h"
#include "records.h"

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace sandbox {

// All SQL of the service. State changes run through inTransaction(), which holds the one connection
// for the whole unit of work and commits it at once, or rolls everything back on an exception.
class Repository {
public:
    explicit Repository(const std::string &path);

    template <typename Work> auto inTransaction(Work &&work)
    {
        // Taken before the transaction opens and, as locals die in reverse order, released after
        // it has ended. std::mutex is not recursive, so work must not call inTransaction() again.
        std::lock_guard lock(m_mutex);
        Transaction transaction(m_db);
        // A void result cannot be stored in a variable, hence the two branches; decltype only
        // inspects the call and does not run it.
        if constexpr (std::is_void_v<decltype(work(*this))>) {
            work(*this);
            transaction.commit();
        } else {
            auto result = work(*this);
            transaction.commit();
            return result;
        }
    }

    // One read on its own, without a transaction: a single statement sees one state of the database,
    // and BEGIN IMMEDIATE would take the write lock for nothing.
    template <typename Work> auto read(Work &&work)
    {
        std::lock_guard lock(m_mutex);
        return work(*this);
    }

    std::optional<Lead> leadById(std::int64_t id);
    std::optional<Lead> leadByPid(const std::string &pid);
    std::optional<Lead> leadByPhone(const std::string &phone);
    std::int64_t insertLead(const Lead &lead);
    void updateLead(const Lead &lead);
    bool userNameTaken(const std::string &userName, std::int64_t exceptLead);
    bool accountNumberTaken(const std::string &accountNumber, std::int64_t exceptLead);

    std::optional<OtpSession> session(const std::string &id, const std::string &purpose);
    std::optional<OtpSession> openSession(const std::string &purpose, const std::string &pid, const std::string &phone);
    // Until when wrong codes locked this ID number with this phone number.
    std::int64_t blockedUntil(const std::string &pid, const std::string &phone);
    void saveSession(const OtpSession &session);

    std::optional<Reservation> reservation(const std::string &accountNumber);
    std::optional<Reservation> reservationOf(std::int64_t leadId);
    Reservation reserve(const Reservation &reservation);
    void release(std::int64_t leadId);

    // Stores an upload as the application's only one of its kind; the stored names it replaced.
    std::vector<std::string> replaceUpload(std::int64_t leadId, const std::string &kind, const std::string &storedName,
                                           std::int64_t size, std::int64_t now);
    // Forgets every upload of the application; their stored names.
    std::vector<std::string> dropUploads(std::int64_t leadId);
    std::set<std::string> storedNames();

    struct SmsRecipient {
        std::string pid;
        std::string phone;
        std::string clientAddress;
    };
    struct SmsCount {
        std::int64_t count = 0;
        std::int64_t first = 0; // the earliest of them
    };
    struct SmsCounts {
        SmsCount byPid;
        SmsCount byPhone;
        SmsCount byAddress;
    };
    // The codes sent after `since` for the recipient's ID number, phone and client address.
    SmsCounts smsSince(const SmsRecipient &recipient, std::int64_t since);
    // Records a code sent now; forgets those sent at or before forgetBefore.
    void recordSms(const SmsRecipient &recipient, std::int64_t now, std::int64_t forgetBefore);

    std::optional<std::string> testIdentity(const std::string &pid);
    void setTestIdentity(const std::string &pid, const std::string &identity);

    struct LoadFigures {
        std::int64_t leads = 0;
        std::int64_t completed = 0;
        std::int64_t reservations = 0;
    };
    LoadFigures loadFigures();

private:
    void migrate();

    std::mutex m_mutex;
    Database m_db;
};

} // namespace sandbox
