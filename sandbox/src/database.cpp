#include "database.h"

#include "private_files.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace sandbox {

namespace {
[[noreturn]] void fail(sqlite3 *db, const std::string &what)
{
    const int code = sqlite3_extended_errcode(db);
    const std::string message = what + ": " + sqlite3_errmsg(db);
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and
    // 2067 & 0xff is 19, SQLITE_CONSTRAINT. Foreign key and NOT NULL failures therefore throw
    // ConstraintViolation as well.
    if ((code & 0xff) == SQLITE_CONSTRAINT) {
        throw ConstraintViolation(message);
    }
    throw std::runtime_error(message);
}
} // namespace

Database::Database(const std::string &path)
{
    // The database holds customers' identities. SQLite creates its write-ahead log, its index and
    // any journal with the database file's mode, so an owner-only file keeps them all owner-only.
    if (path != ":memory:" && !path.empty() && !private_files::keepFile(path))
        throw std::runtime_error("cannot open database " + path + ": " + std::strerror(errno));
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle that holds the error text and has to be closed.
        // The text is copied first because closing frees it, and the close happens here because a
        // throwing constructor never reaches the destructor.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw std::runtime_error("cannot open database " + path + ": " + message);
    }
    // Waits up to five seconds for a lock held by another connection before giving up with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(m_db, 5000);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    // SQLite keeps this setting per connection, so it has to be repeated on every open.
    exec("PRAGMA foreign_keys=ON");
}

Database::~Database()
{
    for (const auto &[sql, statement] : m_idle) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(m_db);
}

sqlite3_stmt *Database::take(std::string_view sql)
{
    {
        std::lock_guard lock(m_idleMutex);
        if (const auto idle = m_idle.find(std::string(sql)); idle != m_idle.end()) {
            sqlite3_stmt *statement = idle->second;
            m_idle.erase(idle);
            return statement;
        }
    }
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v3(m_db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr) != SQLITE_OK) {
        fail(m_db, "prepare");
    }
    return statement;
}

void Database::giveBack(std::string_view sql, sqlite3_stmt *statement)
{
    // Reset ends the statement's read of the database; unbinding drops the copies of the values.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    std::lock_guard lock(m_idleMutex);
    m_idle.emplace(std::string(sql), statement);
}

void Database::exec(const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(std::string("SQL failed: ") + message);
    }
}

int Database::userVersion()
{
    Statement statement(*this, "PRAGMA user_version");
    statement.step();
    return static_cast<int>(statement.integer("user_version"));
}

// Refers to the latest successful insert on this connection, so read it before another insert
// replaces it.
std::int64_t Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

Statement::Statement(Database &db, std::string_view sql) : m_db(db), m_sql(sql), m_stmt(db.take(sql)) {}

Statement::~Statement()
{
    m_db.giveBack(m_sql, m_stmt);
}

int Statement::parameter(const char *name) const
{
    const int index = sqlite3_bind_parameter_index(m_stmt, name);
    if (index == 0) {
        throw std::logic_error(std::string("the statement has no parameter ") + name);
    }
    return index;
}

Statement &Statement::bind(const char *name, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer need only live for this
    // call.
    if (sqlite3_bind_text(m_stmt, parameter(name), value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        fail(m_db.handle(), "bind");
    }
    return *this;
}

Statement &Statement::bind(const char *name, std::int64_t value)
{
    if (sqlite3_bind_int64(m_stmt, parameter(name), value) != SQLITE_OK) {
        fail(m_db.handle(), "bind");
    }
    return *this;
}

Statement &Statement::bindNull(const char *name)
{
    if (sqlite3_bind_null(m_stmt, parameter(name)) != SQLITE_OK) {
        fail(m_db.handle(), "bind");
    }
    return *this;
}

// An empty optional is stored as SQL NULL, not as 0.
Statement &Statement::bind(const char *name, const std::optional<std::int64_t> &value)
{
    return value ? bind(name, *value) : bindNull(name);
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    fail(m_db.handle(), "step");
}

void Statement::run()
{
    while (step()) {
    }
}

int Statement::column(const char *name) const
{
    const int count = sqlite3_column_count(m_stmt);
    // Names are compared exactly and the first match wins, so a computed column needs an alias in
    // the SQL to be found reliably.
    for (int index = 0; index < count; ++index) {
        if (std::strcmp(sqlite3_column_name(m_stmt, index), name) == 0) {
            return index;
        }
    }
    throw std::logic_error(std::string("the statement has no result column ") + name);
}

// SQL NULL reads as an empty string here and as 0 in integer(); isNull() tells them apart. The
// text is fetched before its byte count because fetching may convert the value and change its
// length.
std::string Statement::text(const char *name) const
{
    const int index = column(name);
    const auto *data = sqlite3_column_text(m_stmt, index);
    return data ? std::string(reinterpret_cast<const char *>(data),
                              static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, index)))
                : std::string();
}

std::int64_t Statement::integer(const char *name) const
{
    return sqlite3_column_int64(m_stmt, column(name));
}

bool Statement::isNull(const char *name) const
{
    return sqlite3_column_type(m_stmt, column(name)) == SQLITE_NULL;
}

Transaction::Transaction(Database &db) : m_db(db)
{
    Statement(m_db, "BEGIN IMMEDIATE").run();
}

Transaction::~Transaction()
{
    if (!m_done) {
        // Calls SQLite directly and ignores the result, since exec() would throw and this
        // destructor may be running while another exception unwinds.
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Transaction::commit()
{
    Statement(m_db, "COMMIT").run();
    m_done = true;
}

} // namespace sandbox
