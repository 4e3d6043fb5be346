// A thin owner of an SQLite connection and its prepared statements, for the
// catalogue. Values from outside always go in as bound parameters.
#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace norvak {

class SqliteStatement
{
public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool valid() const { return stmt_ != nullptr; }
    // Binds parameter `index` (from 1); an empty text binds NULL when `emptyIsNull`.
    void bindText(int index, std::string_view text, bool emptyIsNull = false);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    void reset();
    int columnCount() const;
    std::string columnName(int index) const;
    // The column as a display text: NULL is empty, a REAL its shortest decimal form.
    std::string columnText(int index) const;

private:
    friend class SqliteDb;
    explicit SqliteStatement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    sqlite3_stmt* stmt_ = nullptr;
};

class SqliteDb
{
public:
    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(SqliteDb&& other) noexcept;
    SqliteDb& operator=(SqliteDb&& other) noexcept;
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Opens `path` (":memory:" for a database in memory); `readOnly` never creates.
    bool open(const std::string& path, bool readOnly, std::string& error);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // Prepares `sql`; an invalid statement and the reason in `error` on failure.
    SqliteStatement prepare(std::string_view sql, std::string& error) const;
    // Runs statements that take no parameters and return no rows.
    bool exec(const std::string& sql, std::string& error) const;
    std::string lastMessage() const;

private:
    sqlite3* db_ = nullptr;
};

} // namespace norvak
