#include "core/photometry/SqliteDb.h"

#include <fmt/format.h>

#include <utility>

namespace norvak {

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(stmt_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr))
{
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

void SqliteStatement::bindText(int index, std::string_view text, bool emptyIsNull)
{
    if (emptyIsNull && text.empty()) {
        sqlite3_bind_null(stmt_, index);
    } else {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
}

int SqliteStatement::step()
{
    return sqlite3_step(stmt_);
}

void SqliteStatement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

std::string SqliteStatement::columnName(int index) const
{
    const char* name = sqlite3_column_name(stmt_, index);
    return name ? name : "";
}

std::string SqliteStatement::columnText(int index) const
{
    switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_FLOAT:
        return fmt::format("{}", sqlite3_column_double(stmt_, index));
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, index)))
                    : std::string();
    }
    }
}

SqliteDb::~SqliteDb()
{
    close();
}

SqliteDb::SqliteDb(SqliteDb&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

SqliteDb& SqliteDb::operator=(SqliteDb&& other) noexcept
{
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

bool SqliteDb::open(const std::string& path, bool readOnly, std::string& error)
{
    close();
    const int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        error = lastMessage();
        close();
        return false;
    }
    return true;
}

void SqliteDb::close()
{
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqliteStatement SqliteDb::prepare(std::string_view sql, std::string& error) const
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        error = lastMessage();
        sqlite3_finalize(stmt);
        return {};
    }
    return SqliteStatement(stmt);
}

bool SqliteDb::exec(const std::string& sql, std::string& error) const
{
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : lastMessage();
        sqlite3_free(message);
        return false;
    }
    return true;
}

std::string SqliteDb::lastMessage() const
{
    return db_ ? sqlite3_errmsg(db_) : "out of memory";
}

} // namespace norvak
