#include "repository.h"

#include <array>

namespace sandbox {

namespace {

// Each entry moves the schema one version on; a database at version N runs the entries after N.
constexpr std::array migrations = {
    R"sql(
CREATE TABLE leads (
    id INTEGER PRIMARY KEY,
    pid TEXT NOT NULL UNIQUE,
    phone TEXT NOT NULL UNIQUE,
    channel TEXT NOT NULL,
    last_step TEXT NOT NULL DEFAULT '',
    account_type TEXT NOT NULL DEFAULT '',
    account_number TEXT NOT NULL DEFAULT '',
    online_fee TEXT NOT NULL DEFAULT '',
    offline_fee TEXT NOT NULL DEFAULT '',
    status TEXT NOT NULL DEFAULT 'OPEN',
    session_id TEXT NOT NULL DEFAULT '',
    identity TEXT NOT NULL DEFAULT '',
    form41 TEXT NOT NULL DEFAULT '',
    form42 TEXT NOT NULL DEFAULT '',
    user_name TEXT UNIQUE COLLATE NOCASE,
    finish TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL
);
CREATE TABLE otp_sessions (
    id TEXT NOT NULL,
    purpose TEXT NOT NULL,
    pid TEXT NOT NULL,
    phone TEXT NOT NULL,
    lead_id INTEGER REFERENCES leads(id),
    code_mac TEXT NOT NULL,
    expires_at INTEGER NOT NULL,
    attempts INTEGER NOT NULL,
    sends INTEGER NOT NULL,
    state TEXT NOT NULL,
    blocked_until INTEGER NOT NULL,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (id, purpose)
);
CREATE INDEX otp_sessions_pid ON otp_sessions(pid, purpose, state);
CREATE TABLE reservations (
    id INTEGER PRIMARY KEY,
    account_number TEXT NOT NULL UNIQUE,
    lead_id INTEGER NOT NULL UNIQUE REFERENCES leads(id),
    online_fee TEXT NOT NULL,
    offline_fee TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE TABLE uploads (
    id INTEGER PRIMARY KEY,
    lead_id INTEGER NOT NULL REFERENCES leads(id),
    kind TEXT NOT NULL,
    stored_name TEXT NOT NULL UNIQUE,
    size INTEGER NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE TABLE test_identities (
    pid TEXT PRIMARY KEY,
    identity TEXT NOT NULL
);
)sql",
    // Every special-number search asks whether each offer is already some application's number.
    R"sql(
CREATE INDEX leads_account_number ON leads(account_number);
)sql",
};

constexpr const char *leadColumns =
    "id, pid, phone, channel, last_step, account_type, account_number, online_fee, offline_fee, status, session_id, "
    "identity, form41, form42, user_name, finish, created_at, updated_at";

Lead readLead(const Statement &row)
{
    Lead lead;
    lead.id = row.integer(0);
    lead.pid = row.text(1);
    lead.phone = row.text(2);
    lead.channel = row.text(3);
    lead.lastStep = row.text(4);
    lead.accountType = row.text(5);
    lead.accountNumber = row.text(6);
    lead.onlineFee = row.text(7);
    lead.offlineFee = row.text(8);
    lead.status = row.text(9);
    lead.sessionId = row.text(10);
    lead.identity = row.text(11);
    lead.form41 = row.text(12);
    lead.form42 = row.text(13);
    if (!row.isNull(14)) {
        lead.userName = row.text(14);
    }
    lead.finish = row.text(15);
    lead.createdAt = row.integer(16);
    lead.updatedAt = row.integer(17);
    return lead;
}

std::optional<Lead> oneLead(Database &db, const std::string &where, const auto &key)
{
    Statement statement(db, std::string("SELECT ") + leadColumns + " FROM leads WHERE " + where);
    statement.bind(1, key);
    if (!statement.step()) {
        return std::nullopt;
    }
    return readLead(statement);
}

constexpr const char *sessionColumns =
    "id, purpose, pid, phone, lead_id, code_mac, expires_at, attempts, sends, state, blocked_until, created_at";

OtpSession readSession(const Statement &row)
{
    OtpSession session;
    session.id = row.text(0);
    session.purpose = row.text(1);
    session.pid = row.text(2);
    session.phone = row.text(3);
    if (!row.isNull(4)) {
        session.leadId = row.integer(4);
    }
    session.codeMac = row.text(5);
    session.expiresAt = row.integer(6);
    session.attempts = static_cast<int>(row.integer(7));
    session.sends = static_cast<int>(row.integer(8));
    session.state = row.text(9);
    session.blockedUntil = row.integer(10);
    session.createdAt = row.integer(11);
    return session;
}

Reservation readReservation(const Statement &row)
{
    return Reservation{row.text(0), row.integer(1), row.text(2), row.text(3), row.integer(4), row.integer(5)};
}

} // namespace

Repository::Repository(const std::string &path) : m_db(path)
{
    migrate();
}

void Repository::migrate()
{
    std::lock_guard lock(m_mutex);
    const int current = m_db.userVersion();
    if (current > static_cast<int>(migrations.size())) {
        throw std::runtime_error("the database was written by a newer sandbox");
    }
    for (int version = current; version < static_cast<int>(migrations.size()); ++version) {
        Transaction transaction(m_db);
        m_db.exec(migrations[static_cast<std::size_t>(version)]);
        // PRAGMA takes no bound parameters; the value is our own loop counter.
        m_db.exec(("PRAGMA user_version=" + std::to_string(version + 1)).c_str());
        transaction.commit();
    }
}

std::optional<Lead> Repository::leadById(std::int64_t id)
{
    return oneLead(m_db, "id = ?", id);
}

std::optional<Lead> Repository::leadByPid(const std::string &pid)
{
    return oneLead(m_db, "pid = ?", pid);
}

std::optional<Lead> Repository::leadByPhone(const std::string &phone)
{
    return oneLead(m_db, "phone = ?", phone);
}

std::int64_t Repository::insertLead(const Lead &lead)
{
    Statement statement(m_db, "INSERT INTO leads (pid, phone, channel, session_id, last_step, created_at, updated_at) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)");
    statement.bind(1, lead.pid).bind(2, lead.phone).bind(3, lead.channel).bind(4, lead.sessionId);
    statement.bind(5, lead.lastStep).bind(6, lead.createdAt).bind(7, lead.updatedAt).run();
    return m_db.lastInsertId();
}

void Repository::updateLead(const Lead &lead)
{
    Statement statement(m_db, "UPDATE leads SET phone = ?, channel = ?, last_step = ?, account_type = ?, "
                              "account_number = ?, online_fee = ?, offline_fee = ?, status = ?, session_id = ?, "
                              "identity = ?, form41 = ?, form42 = ?, user_name = ?, finish = ?, updated_at = ? "
                              "WHERE id = ?");
    statement.bind(1, lead.phone).bind(2, lead.channel).bind(3, lead.lastStep).bind(4, lead.accountType);
    statement.bind(5, lead.accountNumber).bind(6, lead.onlineFee).bind(7, lead.offlineFee).bind(8, lead.status);
    statement.bind(9, lead.sessionId).bind(10, lead.identity).bind(11, lead.form41).bind(12, lead.form42);
    if (lead.userName) {
        statement.bind(13, *lead.userName);
    } else {
        statement.bindNull(13);
    }
    statement.bind(14, lead.finish).bind(15, lead.updatedAt).bind(16, lead.id).run();
}

bool Repository::userNameTaken(const std::string &userName, std::int64_t exceptLead)
{
    Statement statement(m_db, "SELECT 1 FROM leads WHERE user_name = ? AND id <> ?");
    statement.bind(1, userName).bind(2, exceptLead);
    return statement.step();
}

bool Repository::accountNumberTaken(const std::string &accountNumber, std::int64_t exceptLead)
{
    Statement leads(m_db, "SELECT 1 FROM leads WHERE account_number = ? AND id <> ?");
    leads.bind(1, accountNumber).bind(2, exceptLead);
    if (leads.step()) {
        return true;
    }
    Statement reserved(m_db, "SELECT 1 FROM reservations WHERE account_number = ? AND lead_id <> ?");
    reserved.bind(1, accountNumber).bind(2, exceptLead);
    return reserved.step();
}

std::optional<OtpSession> Repository::session(const std::string &id, const std::string &purpose)
{
    Statement statement(m_db,
                        std::string("SELECT ") + sessionColumns + " FROM otp_sessions WHERE id = ? AND purpose = ?");
    statement.bind(1, id).bind(2, purpose);
    if (!statement.step()) {
        return std::nullopt;
    }
    return readSession(statement);
}

std::optional<OtpSession> Repository::openSession(const std::string &purpose, const std::string &pid,
                                                  const std::string &phone)
{
    Statement statement(m_db, std::string("SELECT ") + sessionColumns +
                                  " FROM otp_sessions WHERE purpose = ? AND pid = ? AND phone = ? AND state = 'OPEN' "
                                  "ORDER BY created_at DESC LIMIT 1");
    statement.bind(1, purpose).bind(2, pid).bind(3, phone);
    if (!statement.step()) {
        return std::nullopt;
    }
    return readSession(statement);
}

std::int64_t Repository::blockedUntil(const std::string &pid)
{
    Statement statement(m_db, "SELECT COALESCE(MAX(blocked_until), 0) FROM otp_sessions WHERE pid = ?");
    statement.bind(1, pid);
    statement.step();
    return statement.integer(0);
}

void Repository::saveSession(const OtpSession &session)
{
    Statement statement(
        m_db, "INSERT INTO otp_sessions (id, purpose, pid, phone, lead_id, code_mac, expires_at, "
              "attempts, sends, state, blocked_until, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
              "ON CONFLICT (id, purpose) DO UPDATE SET phone = excluded.phone, lead_id = excluded.lead_id, "
              "code_mac = excluded.code_mac, expires_at = excluded.expires_at, attempts = excluded.attempts, "
              "sends = excluded.sends, state = excluded.state, blocked_until = excluded.blocked_until");
    statement.bind(1, session.id).bind(2, session.purpose).bind(3, session.pid).bind(4, session.phone);
    statement.bind(5, session.leadId).bind(6, session.codeMac).bind(7, session.expiresAt);
    statement.bind(8, std::int64_t{session.attempts}).bind(9, std::int64_t{session.sends}).bind(10, session.state);
    statement.bind(11, session.blockedUntil).bind(12, session.createdAt).run();
}

std::optional<Reservation> Repository::reservation(const std::string &accountNumber)
{
    Statement statement(m_db,
                        "SELECT account_number, lead_id, online_fee, offline_fee, id, created_at FROM reservations "
                        "WHERE account_number = ?");
    statement.bind(1, accountNumber);
    if (!statement.step()) {
        return std::nullopt;
    }
    return readReservation(statement);
}

std::optional<Reservation> Repository::reservationOf(std::int64_t leadId)
{
    Statement statement(m_db,
                        "SELECT account_number, lead_id, online_fee, offline_fee, id, created_at FROM reservations "
                        "WHERE lead_id = ?");
    statement.bind(1, leadId);
    if (!statement.step()) {
        return std::nullopt;
    }
    return readReservation(statement);
}

Reservation Repository::reserve(const Reservation &reservation)
{
    release(reservation.leadId);
    Statement statement(m_db, "INSERT INTO reservations (account_number, lead_id, online_fee, offline_fee, created_at) "
                              "VALUES (?, ?, ?, ?, ?)");
    statement.bind(1, reservation.accountNumber).bind(2, reservation.leadId).bind(3, reservation.onlineFee);
    statement.bind(4, reservation.offlineFee).bind(5, reservation.createdAt).run();
    Reservation stored = reservation;
    stored.id = m_db.lastInsertId();
    return stored;
}

void Repository::release(std::int64_t leadId)
{
    Statement statement(m_db, "DELETE FROM reservations WHERE lead_id = ?");
    statement.bind(1, leadId).run();
}

void Repository::insertUpload(std::int64_t leadId, const std::string &kind, const std::string &storedName,
                              std::int64_t size, std::int64_t now)
{
    Statement statement(m_db,
                        "INSERT INTO uploads (lead_id, kind, stored_name, size, created_at) VALUES (?, ?, ?, ?, ?)");
    statement.bind(1, leadId).bind(2, kind).bind(3, storedName).bind(4, size).bind(5, now).run();
}

std::optional<std::string> Repository::testIdentity(const std::string &pid)
{
    Statement statement(m_db, "SELECT identity FROM test_identities WHERE pid = ?");
    statement.bind(1, pid);
    if (!statement.step()) {
        return std::nullopt;
    }
    return statement.text(0);
}

void Repository::setTestIdentity(const std::string &pid, const std::string &identity)
{
    Statement statement(m_db, "INSERT INTO test_identities (pid, identity) VALUES (?, ?) "
                              "ON CONFLICT (pid) DO UPDATE SET identity = excluded.identity");
    statement.bind(1, pid).bind(2, identity).run();
}

Repository::LoadFigures Repository::loadFigures()
{
    Statement statement(m_db, "SELECT (SELECT COUNT(*) FROM leads), (SELECT COUNT(*) FROM leads WHERE status = "
                              "'COMPLETED'), (SELECT COUNT(*) FROM reservations)");
    statement.step();
    return LoadFigures{statement.integer(0), statement.integer(1), statement.integer(2)};
}

} // namespace sandbox
