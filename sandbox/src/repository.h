/*
 * Declares the SQL layer over one database connection, used through plain methods that take and
 * return records. Lookups of a single record return std::optional, so a result that may be absent
 * shows in the type. inTransaction() passes this same object to a callable, so several reads and
 * writes made inside it form one unit under one lock.
 */
#pragma once

#include "database.h"
#include "records.h"

#include <mutex>
#include <optional>
#include <string>
#include <type_traits>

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

    std::optional<Lead> leadById(std::int64_t id);
    std::optional<Lead> leadByPid(const std::string &pid);
    std::optional<Lead> leadByPhone(const std::string &phone);
    std::int64_t insertLead(const Lead &lead);
    void updateLead(const Lead &lead);
    bool userNameTaken(const std::string &userName, std::int64_t exceptLead);
    bool accountNumberTaken(const std::string &accountNumber, std::int64_t exceptLead);

    std::optional<OtpSession> session(const std::string &id, const std::string &purpose);
    std::optional<OtpSession> openSession(const std::string &purpose, const std::string &pid, const std::string &phone);
    std::int64_t blockedUntil(const std::string &pid);
    void saveSession(const OtpSession &session);

    std::optional<Reservation> reservation(const std::string &accountNumber);
    std::optional<Reservation> reservationOf(std::int64_t leadId);
    Reservation reserve(const Reservation &reservation);
    void release(std::int64_t leadId);

    void insertUpload(std::int64_t leadId, const std::string &kind, const std::string &storedName, std::int64_t size,
                      std::int64_t now);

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
