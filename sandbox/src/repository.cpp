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
    // Revocation, the upload budget, one upload per kind, and the SMS limits that look back an hour.
    R"sql(
ALTER TABLE leads ADD COLUMN token_version INTEGER NOT NULL DEFAULT 0;
ALTER TABLE leads ADD COLUMN uploaded_bytes INTEGER NOT NULL DEFAULT 0;
CREATE INDEX uploads_lead ON uploads(lead_id, kind);
CREATE INDEX otp_sessions_pid_phone ON otp_sessions(pid, phone);
CREATE TABLE otp_sends (
    pid TEXT NOT NULL,
    phone TEXT NOT NULL,
    client_address TEXT NOT NULL,
    sent_at INTEGER NOT NULL
);
CREATE INDEX otp_sends_pid ON otp_sends(pid, sent_at);
CREATE INDEX otp_sends_phone ON otp_sends(phone, sent_at);
CREATE INDEX otp_sends_address ON otp_sends(client_address, sent_at);
)sql",
};

constexpr const char *leadColumns =
    "id, pid, phone, channel, last_step, account_type, account_number, online_fee, offline_fee, status, session_id, "
    "identity, form41, form42, user_name, finish, token_version, uploaded_bytes, created_at, updated_at";

Lead readLead(const Statement &row)
{
    Lead lead;
    lead.id = row.integer("id");
    lead.pid = row.text("pid");
    lead.phone = row.text("phone");
    lead.channel = row.text("channel");
    lead.lastStep = row.text("last_step");
    lead.accountType = row.text("account_type");
    lead.accountNumber = row.text("account_number");
    lead.onlineFee = row.text("online_fee");
    lead.offlineFee = row.text("offline_fee");
    lead.status = row.text("status");
    lead.sessionId = row.text("session_id");
    lead.identity = row.text("identity");
    lead.form41 = row.text("form41");
    lead.form42 = row.text("form42");
    if (!row.isNull("user_name")) {
        lead.userName = row.text("user_name");
    }
    lead.finish = row.text("finish");
    lead.tokenVersion = row.integer("token_version");
    lead.uploadedBytes = row.integer("uploaded_bytes");
    lead.createdAt = row.integer("created_at");
    lead.updatedAt = row.integer("updated_at");
    return lead;
}

// where picks the lead by the parameter :key.
std::optional<Lead> oneLead(Database &db, const std::string &where, const auto &key)
{
    Statement statement(db, std::string("SELECT ") + leadColumns + " FROM leads WHERE " + where);
    statement.bind(":key", key);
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
    session.id = row.text("id");
    session.purpose = row.text("purpose");
    session.pid = row.text("pid");
    session.phone = row.text("phone");
    if (!row.isNull("lead_id")) {
        session.leadId = row.integer("lead_id");
    }
    session.codeMac = row.text("code_mac");
    session.expiresAt = row.integer("expires_at");
    session.attempts = static_cast<int>(row.integer("attempts"));
    session.sends = static_cast<int>(row.integer("sends"));
    session.state = row.text("state");
    session.blockedUntil = row.integer("blocked_until");
    session.createdAt = row.integer("created_at");
    return session;
}

Reservation readReservation(const Statement &row)
{
    Reservation reservation;
    reservation.accountNumber = row.text("account_number");
    reservation.leadId = row.integer("lead_id");
    reservation.onlineFee = row.text("online_fee");
    reservation.offlineFee = row.text("offline_fee");
    reservation.id = row.integer("id");
    reservation.createdAt = row.integer("created_at");
    return reservation;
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
    return oneLead(m_db, "id = :key", id);
}

std::optional<Lead> Repository::leadByPid(const std::string &pid)
{
    return oneLead(m_db, "pid = :key", pid);
}

std::optional<Lead> Repository::leadByPhone(const std::string &phone)
{
    return oneLead(m_db, "phone = :key", phone);
}

std::int64_t Repository::insertLead(const Lead &lead)
{
    Statement statement(m_db, "INSERT INTO leads (pid, phone, channel, session_id, last_step, created_at, updated_at) "
                              "VALUES (:pid, :phone, :channel, :session_id, :last_step, :created_at, :updated_at)");
    statement.bind(":pid", lead.pid).bind(":phone", lead.phone).bind(":channel", lead.channel);
    statement.bind(":session_id", lead.sessionId).bind(":last_step", lead.lastStep);
    statement.bind(":created_at", lead.createdAt).bind(":updated_at", lead.updatedAt).run();
    return m_db.lastInsertId();
}

void Repository::updateLead(const Lead &lead)
{
    Statement statement(m_db, "UPDATE leads SET phone = :phone, channel = :channel, last_step = :last_step, "
                              "account_type = :account_type, account_number = :account_number, "
                              "online_fee = :online_fee, offline_fee = :offline_fee, status = :status, "
                              "session_id = :session_id, identity = :identity, form41 = :form41, form42 = :form42, "
                              "user_name = :user_name, finish = :finish, token_version = :token_version, "
                              "uploaded_bytes = :uploaded_bytes, updated_at = :updated_at WHERE id = :id");
    statement.bind(":phone", lead.phone).bind(":channel", lead.channel).bind(":last_step", lead.lastStep);
    statement.bind(":account_type", lead.accountType).bind(":account_number", lead.accountNumber);
    statement.bind(":online_fee", lead.onlineFee).bind(":offline_fee", lead.offlineFee).bind(":status", lead.status);
    statement.bind(":session_id", lead.sessionId).bind(":identity", lead.identity);
    statement.bind(":form41", lead.form41).bind(":form42", lead.form42);
    if (lead.userName) {
        statement.bind(":user_name", *lead.userName);
    } else {
        statement.bindNull(":user_name");
    }
    statement.bind(":finish", lead.finish).bind(":token_version", lead.tokenVersion);
    statement.bind(":uploaded_bytes", lead.uploadedBytes);
    statement.bind(":updated_at", lead.updatedAt).bind(":id", lead.id).run();
}

bool Repository::userNameTaken(const std::string &userName, std::int64_t exceptLead)
{
    Statement statement(m_db, "SELECT 1 FROM leads WHERE user_name = :user_name AND id <> :except_lead");
    statement.bind(":user_name", userName).bind(":except_lead", exceptLead);
    return statement.step();
}

bool Repository::accountNumberTaken(const std::string &accountNumber, std::int64_t exceptLead)
{
    Statement leads(m_db, "SELECT 1 FROM leads WHERE account_number = :account_number AND id <> :except_lead");
    leads.bind(":account_number", accountNumber).bind(":except_lead", exceptLead);
    if (leads.step()) {
        return true;
    }
    Statement reserved(m_db,
                       "SELECT 1 FROM reservations WHERE account_number = :account_number AND lead_id <> :except_lead");
    reserved.bind(":account_number", accountNumber).bind(":except_lead", exceptLead);
    return reserved.step();
}

std::optional<OtpSession> Repository::session(const std::string &id, const std::string &purpose)
{
    Statement statement(m_db, std::string("SELECT ") + sessionColumns +
                                  " FROM otp_sessions WHERE id = :id AND purpose = :purpose");
    statement.bind(":id", id).bind(":purpose", purpose);
    if (!statement.step()) {
        return std::nullopt;
    }
    return readSession(statement);
}

std::optional<OtpSession> Repository::openSession(const std::string &purpose, const std::string &pid,
                                                  const std::string &phone)
{
    Statement statement(m_db, std::string("SELECT ") + sessionColumns +
                                  " FROM otp_sessions WHERE purpose = :purpose AND pid = :pid AND phone = :phone "
                                  "AND state = 'OPEN' ORDER BY created_at DESC LIMIT 1");
    statement.bind(":purpose", purpose).bind(":pid", pid).bind(":phone", phone);
    if (!statement.step()) {
        return std::nullopt;
    }
    return readSession(statement);
}

std::int64_t Repository::blockedUntil(const std::string &pid, const std::string &phone)
{
    Statement statement(m_db, "SELECT COALESCE(MAX(blocked_until), 0) AS blocked_until FROM otp_sessions "
                              "WHERE pid = :pid AND phone = :phone");
    statement.bind(":pid", pid).bind(":phone", phone);
    statement.step();
    return statement.integer("blocked_until");
}

void Repository::saveSession(const OtpSession &session)
{
    Statement statement(
        m_db, "INSERT INTO otp_sessions (id, purpose, pid, phone, lead_id, code_mac, expires_at, "
              "attempts, sends, state, blocked_until, created_at) VALUES (:id, :purpose, :pid, :phone, :lead_id, "
              ":code_mac, :expires_at, :attempts, :sends, :state, :blocked_until, :created_at) "
              "ON CONFLICT (id, purpose) DO UPDATE SET phone = excluded.phone, lead_id = excluded.lead_id, "
              "code_mac = excluded.code_mac, expires_at = excluded.expires_at, attempts = excluded.attempts, "
              "sends = excluded.sends, state = excluded.state, blocked_until = excluded.blocked_until");
    statement.bind(":id", session.id).bind(":purpose", session.purpose).bind(":pid", session.pid);
    statement.bind(":phone", session.phone).bind(":lead_id", session.leadId).bind(":code_mac", session.codeMac);
    statement.bind(":expires_at", session.expiresAt).bind(":attempts", std::int64_t{session.attempts});
    statement.bind(":sends", std::int64_t{session.sends}).bind(":state", session.state);
    statement.bind(":blocked_until", session.blockedUntil).bind(":created_at", session.createdAt).run();
}

std::optional<Reservation> Repository::reservation(const std::string &accountNumber)
{
    Statement statement(m_db,
                        "SELECT account_number, lead_id, online_fee, offline_fee, id, created_at FROM reservations "
                        "WHERE account_number = :account_number");
    statement.bind(":account_number", accountNumber);
    if (!statement.step()) {
        return std::nullopt;
    }
    return readReservation(statement);
}

std::optional<Reservation> Repository::reservationOf(std::int64_t leadId)
{
    Statement statement(m_db,
                        "SELECT account_number, lead_id, online_fee, offline_fee, id, created_at FROM reservations "
                        "WHERE lead_id = :lead_id");
    statement.bind(":lead_id", leadId);
    if (!statement.step()) {
        return std::nullopt;
    }
    return readReservation(statement);
}

Reservation Repository::reserve(const Reservation &reservation)
{
    release(reservation.leadId);
    Statement statement(m_db, "INSERT INTO reservations (account_number, lead_id, online_fee, offline_fee, created_at) "
                              "VALUES (:account_number, :lead_id, :online_fee, :offline_fee, :created_at)");
    statement.bind(":account_number", reservation.accountNumber).bind(":lead_id", reservation.leadId);
    statement.bind(":online_fee", reservation.onlineFee).bind(":offline_fee", reservation.offlineFee);
    statement.bind(":created_at", reservation.createdAt).run();
    Reservation stored = reservation;
    stored.id = m_db.lastInsertId();
    return stored;
}

void Repository::release(std::int64_t leadId)
{
    Statement statement(m_db, "DELETE FROM reservations WHERE lead_id = :lead_id");
    statement.bind(":lead_id", leadId).run();
}

std::vector<std::string> Repository::replaceUpload(std::int64_t leadId, const std::string &kind,
                                                   const std::string &storedName, std::int64_t size, std::int64_t now)
{
    std::vector<std::string> replaced;
    Statement previous(m_db, "SELECT stored_name FROM uploads WHERE lead_id = :lead_id AND kind = :kind");
    previous.bind(":lead_id", leadId).bind(":kind", kind);
    while (previous.step()) {
        replaced.push_back(previous.text("stored_name"));
    }
    Statement removal(m_db, "DELETE FROM uploads WHERE lead_id = :lead_id AND kind = :kind");
    removal.bind(":lead_id", leadId).bind(":kind", kind).run();
    Statement statement(m_db, "INSERT INTO uploads (lead_id, kind, stored_name, size, created_at) "
                              "VALUES (:lead_id, :kind, :stored_name, :size, :created_at)");
    statement.bind(":lead_id", leadId).bind(":kind", kind).bind(":stored_name", storedName);
    statement.bind(":size", size).bind(":created_at", now).run();
    return replaced;
}

std::vector<std::string> Repository::dropUploads(std::int64_t leadId)
{
    std::vector<std::string> dropped;
    Statement stored(m_db, "SELECT stored_name FROM uploads WHERE lead_id = :lead_id");
    stored.bind(":lead_id", leadId);
    while (stored.step()) {
        dropped.push_back(stored.text("stored_name"));
    }
    Statement removal(m_db, "DELETE FROM uploads WHERE lead_id = :lead_id");
    removal.bind(":lead_id", leadId).run();
    return dropped;
}

std::set<std::string> Repository::storedNames()
{
    std::set<std::string> names;
    Statement statement(m_db, "SELECT stored_name FROM uploads");
    while (statement.step()) {
        names.insert(statement.text("stored_name"));
    }
    return names;
}

Repository::SmsCounts Repository::smsSince(const SmsRecipient &recipient, std::int64_t since)
{
    Statement statement(
        m_db, "SELECT (SELECT COUNT(*) FROM otp_sends WHERE pid = :pid AND sent_at > :since) AS by_pid, "
              "(SELECT MIN(sent_at) FROM otp_sends WHERE pid = :pid AND sent_at > :since) AS first_by_pid, "
              "(SELECT COUNT(*) FROM otp_sends WHERE phone = :phone AND sent_at > :since) AS by_phone, "
              "(SELECT MIN(sent_at) FROM otp_sends WHERE phone = :phone AND sent_at > :since) AS first_by_phone, "
              "(SELECT COUNT(*) FROM otp_sends WHERE client_address = :address AND sent_at > :since) AS by_address, "
              "(SELECT MIN(sent_at) FROM otp_sends WHERE client_address = :address AND sent_at > :since) "
              "AS first_by_address");
    statement.bind(":pid", recipient.pid).bind(":phone", recipient.phone).bind(":address", recipient.clientAddress);
    statement.bind(":since", since);
    statement.step();
    const auto first = [&statement](const char *column) {
        return statement.isNull(column) ? std::int64_t{0} : statement.integer(column);
    };
    return SmsCounts{{statement.integer("by_pid"), first("first_by_pid")},
                     {statement.integer("by_phone"), first("first_by_phone")},
                     {statement.integer("by_address"), first("first_by_address")}};
}

void Repository::recordSms(const SmsRecipient &recipient, std::int64_t now, std::int64_t forgetBefore)
{
    Statement old(m_db, "DELETE FROM otp_sends WHERE sent_at <= :before");
    old.bind(":before", forgetBefore).run();
    Statement statement(m_db, "INSERT INTO otp_sends (pid, phone, client_address, sent_at) "
                              "VALUES (:pid, :phone, :address, :sent_at)");
    statement.bind(":pid", recipient.pid).bind(":phone", recipient.phone).bind(":address", recipient.clientAddress);
    statement.bind(":sent_at", now).run();
}

std::optional<std::string> Repository::testIdentity(const std::string &pid)
{
    Statement statement(m_db, "SELECT identity FROM test_identities WHERE pid = :pid");
    statement.bind(":pid", pid);
    if (!statement.step()) {
        return std::nullopt;
    }
    return statement.text("identity");
}

void Repository::setTestIdentity(const std::string &pid, const std::string &identity)
{
    Statement statement(m_db, "INSERT INTO test_identities (pid, identity) VALUES (:pid, :identity) "
                              "ON CONFLICT (pid) DO UPDATE SET identity = excluded.identity");
    statement.bind(":pid", pid).bind(":identity", identity).run();
}

Repository::LoadFigures Repository::loadFigures()
{
    Statement statement(m_db, "SELECT (SELECT COUNT(*) FROM leads) AS leads, "
                              "(SELECT COUNT(*) FROM leads WHERE status = 'COMPLETED') AS completed, "
                              "(SELECT COUNT(*) FROM reservations) AS reservations");
    statement.step();
    LoadFigures figures;
    figures.leads = statement.integer("leads");
    figures.completed = statement.integer("completed");
    figures.reservations = statement.integer("reservations");
    return figures;
}

} // namespace sandbox
