#include "core/photometry/CatalogueWriter.h"

#include <fmt/format.h>

#include <filesystem>

namespace norvak {

namespace {

const char* tableName(CatalogueTable table)
{
    return table == CatalogueTable::Lumi ? "LUMI" : "LAMP";
}

// "CREATE TABLE IF NOT EXISTS" and the upsert of one table in one attached schema.
std::string createSql(const std::string& schema, CatalogueTable table)
{
    std::string columns;
    for (const auto& column : catalogueColumns()) {
        if (column.table == table) {
            columns += fmt::format("{}\"{}\" {}", columns.empty() ? "" : ", ", column.name, column.sqlType);
        }
    }
    return fmt::format("CREATE TABLE IF NOT EXISTS {}.{} ({});", schema, tableName(table), columns);
}

std::string upsertSql(const std::string& schema, CatalogueTable table)
{
    std::string names;
    std::string marks;
    for (const auto& column : catalogueColumns()) {
        if (column.table == table) {
            names += fmt::format("{}\"{}\"", names.empty() ? "" : ", ", column.name);
            marks += marks.empty() ? "?" : ", ?";
        }
    }
    return fmt::format("INSERT OR REPLACE INTO {}.{} ({}) VALUES ({})", schema, tableName(table), names,
                       marks);
}

bool writeRows(const SqliteDb& db, const std::string& schema, CatalogueTable table,
               const std::vector<CatalogueRow>& rows, std::string& error)
{
    SqliteStatement stmt = db.prepare(upsertSql(schema, table), error);
    if (!stmt.valid()) {
        return false;
    }
    for (const auto& row : rows) {
        int index = 0;
        for (const auto& column : catalogueColumns()) {
            if (column.table == table) {
                stmt.bindText(++index, row.*column.field, true);
            }
        }
        if (stmt.step() != SQLITE_DONE) {
            error = db.lastMessage();
            return false;
        }
        stmt.reset();
    }
    return true;
}

} // namespace

bool updateCatalogue(const std::string& directory, const CatalogueUpdate& update, std::string& error,
                     const std::function<bool(std::string&)>& beforeCommit)
{
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    const auto path = [&](const std::string& name) {
        return (std::filesystem::path(directory) / name).string();
    };

    // The Spanish luminaire file is the main database and the seven others are
    // attached to it: with a main database on disk, SQLite commits all of them
    // atomically.
    SqliteDb db;
    std::string reason;
    if (!db.open(path(catalogueTableNames(1).lumi), false, reason)) {
        error = fmt::format("{}: {}", path(catalogueTableNames(1).lumi), reason);
        return false;
    }
    std::string sql = "BEGIN IMMEDIATE;";
    for (int language = 1; language <= 4; ++language) {
        const CatalogueTableNames names = catalogueTableNames(language);
        const std::string lumiSchema = language == 1 ? "main" : fmt::format("lumi{}", language);
        const std::string lampSchema = fmt::format("lamp{}", language);
        for (const auto& [file, schema] :
             {std::pair{names.lumi, lumiSchema}, std::pair{names.lamp, lampSchema}}) {
            if (schema == "main") {
                continue;
            }
            SqliteStatement attach = db.prepare(fmt::format("ATTACH DATABASE ? AS {}", schema), reason);
            if (!attach.valid() || (attach.bindText(1, path(file)), attach.step()) != SQLITE_DONE) {
                error = fmt::format("{}: {}", path(file), reason.empty() ? db.lastMessage() : reason);
                return false;
            }
        }
        sql += createSql(lumiSchema, CatalogueTable::Lumi) + createSql(lampSchema, CatalogueTable::Lamp);
        if (update.replaceAll) {
            sql += fmt::format("DELETE FROM {}.LUMI; DELETE FROM {}.LAMP;", lumiSchema, lampSchema);
        }
    }
    if (!db.exec(sql, reason)) {
        error = fmt::format("{}: {}", directory, reason);
        db.exec("ROLLBACK", reason);
        return false;
    }
    bool ok = true;
    for (int i = 0; i < 4 && ok; ++i) {
        const std::string lumiSchema = i == 0 ? "main" : fmt::format("lumi{}", i + 1);
        ok = writeRows(db, fmt::format("lamp{}", i + 1), CatalogueTable::Lamp, update.lamps[i], reason) &&
             writeRows(db, lumiSchema, CatalogueTable::Lumi, update.luminaires[i], reason);
        if (!ok) {
            reason = fmt::format("{}: {}", path(catalogueTableNames(i + 1).lumi), reason);
        }
    }
    if (ok && update.mark != 0) {
        ok = db.exec(fmt::format("PRAGMA main.user_version = {};", update.mark), reason);
    }
    if (ok && beforeCommit) {
        ok = beforeCommit(reason);
    }
    if (!ok || !db.exec("COMMIT", reason)) {
        error = reason;
        std::string ignored;
        db.exec("ROLLBACK", ignored);
        return false;
    }
    return true;
}

} // namespace norvak
