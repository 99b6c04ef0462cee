#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace sandbox {

// A thin owner of one SQLite connection. Values only ever reach SQL through bound parameters.
// Each distinct SQL text is compiled once: a statement goes back to the connection when its
// Statement ends, reset and unbound, and the next Statement of the same text takes it up again.
class Database {
public:
    explicit Database(const std::string &path);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void exec(const char *sql);
    int userVersion();
    std::int64_t lastInsertId() const;
    sqlite3 *handle() const { return m_db; }

private:
    friend class Statement;
    // A compiled statement of the text, taken out of the idle ones (so two Statements of one text
    // at once each have their own), or compiled now.
    sqlite3_stmt *take(std::string_view sql);
    void giveBack(std::string_view sql, sqlite3_stmt *statement);

    sqlite3 *m_db = nullptr;
    std::mutex m_idleMutex;
    std::unordered_multimap<std::string, sqlite3_stmt *> m_idle;
};

class Statement {
public:
    Statement(Database &db, std::string_view sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Parameters are named in the SQL (":phone") and bound by that name, so that their order in
    // the SQL cannot be mistaken; a name the SQL does not have throws.
    Statement &bind(const char *name, std::string_view value);
    Statement &bind(const char *name, std::int64_t value);
    Statement &bindNull(const char *name);
    Statement &bind(const char *name, const std::optional<std::int64_t> &value);

    // True while a row is available.
    bool step();
    // Runs a statement that returns no rows.
    void run();

    // The row's values by the name of their result column; a name the result does not have throws.
    std::string text(const char *column) const;
    std::int64_t integer(const char *column) const;
    bool isNull(const char *column) const;

private:
    int parameter(const char *name) const;
    int column(const char *name) const;

    Database &m_db;
    std::string m_sql;
    sqlite3_stmt *m_stmt = nullptr;
};

// BEGIN IMMEDIATE takes the write lock up front, so two writers never both read and then collide.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &m_db;
    bool m_done = false;
};

// Thrown when a UNIQUE or PRIMARY KEY constraint refuses a write.
struct ConstraintViolation : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace sandbox
