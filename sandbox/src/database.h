#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace sandbox {

// A thin owner of one SQLite connection. Values only ever reach SQL through bound parameters.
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
    sqlite3 *m_db = nullptr;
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
