#include "core/photometry/Catalogue.h"

#include "core/app/Numbers.h"
#include "core/photometry/CatalogueJournal.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace norvak {

namespace {

using R = CatalogueRow;
constexpr auto Lumi = CatalogueTable::Lumi;
constexpr auto Lamp = CatalogueTable::Lamp;

const char* const kGridSql = "SELECT LUMI.*, LAMP.* FROM LUMI, LAMP WHERE LAMP.IdLAMP = LUMI.IdLAMP";

// The luminaire's power (W): its total power POTMAX, else its lamps' NLAMP x POTENCIA.
// The power list and filter go by it, as the grid shows it, so that a luminaire of 192
// LEDs of 0.36 W is found under its 70 W.
const char* const kLuminairePowerSql = "COALESCE(LUMI.POTMAX, COALESCE(LUMI.NLAMP, 1) * LAMP.POTENCIA)";

std::string joinPath(const std::string& directory, const std::string& name)
{
    return (std::filesystem::path(directory) / name).string();
}

// The conditions of the selected filters, in the order family, lamp, power, and
// the texts to bind to them.
std::string conditions(const CatalogueFilter& filter, std::vector<std::string>& params)
{
    std::string sql;
    const auto add = [&](const std::string& value, const char* condition) {
        if (!value.empty() && value != filter.allText) {
            sql += condition;
            params.push_back(value);
        }
    };
    add(filter.family, " AND LUMI.FAMILIA = ?");
    add(filter.lampType, " AND LAMP.TIPO = ?");
    if (!filter.power.empty() && filter.power != filter.allText) {
        sql += fmt::format(" AND {} = CAST(? AS REAL)", kLuminairePowerSql);
        params.push_back(filter.power);
    }
    return sql;
}

// The order of the filter lists: numbers by value before texts, texts without regard
// to case; ties are broken by the plain bytes so that the order is total. Comparing
// two values as numbers only when both happen to be numbers is not an order at all
// ("9" < "10" < "1a" < "9"), and sorting with it is undefined.
bool lessForList(const std::string& a, const std::string& b)
{
    double x = 0;
    double y = 0;
    const bool aNumber = TryParseDouble(a, x);
    const bool bNumber = TryParseDouble(b, y);
    if (aNumber != bNumber) {
        return aNumber;
    }
    if (aNumber && x != y) {
        return x < y;
    }
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char p, char q) { return lower(p) == lower(q); });
    if (mismatch.first != a.end() && mismatch.second != b.end()) {
        return lower(*mismatch.first) < lower(*mismatch.second);
    }
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return a < b;
}

} // namespace

const std::vector<CatalogueColumn>& catalogueColumns()
{
    static const std::vector<CatalogueColumn> columns = {
        {"CODIGO", Lumi, "TEXT PRIMARY KEY", &R::codigo},
        {"FAMILIA", Lumi, "TEXT", &R::familia},
        {"DESC", Lumi, "TEXT", &R::desc},
        {"IdLAMP", Lumi, "INTEGER", &R::idLamp},
        {"NLAMP", Lumi, "INTEGER", &R::nLamp},
        {"POTMAX", Lumi, "REAL", &R::potMax},
        {"F", Lumi, "REAL", &R::f},
        {"DIMX", Lumi, "REAL", &R::dimX},
        {"DIMY", Lumi, "REAL", &R::dimY},
        {"DIMZ", Lumi, "REAL", &R::dimZ},
        {"MATRIZ", Lumi, "TEXT", &R::matriz},
        {"FOTO", Lumi, "TEXT", &R::foto},
        {"ESQUEMA", Lumi, "TEXT", &R::esquema},
        {"ALTURA_RECOM", Lumi, "REAL", &R::alturaRecom},
        {"FHS", Lumi, "REAL", &R::fhs},
        {"RENDIMIENTO", Lumi, "REAL", &R::rendimiento},
        {"ALCANCE", Lumi, "REAL", &R::alcance},
        {"DISPERSION", Lumi, "REAL", &R::dispersion},
        {"CONTROL", Lumi, "REAL", &R::control},
        {"DESC_TXT", Lumi, "TEXT", &R::descTxt},
        {"AREALUM", Lumi, "REAL", &R::areaLum},
        {"AREALUM0", Lumi, "REAL", &R::areaLum0},
        {"AREALUM90", Lumi, "REAL", &R::areaLum90},
        {"AREALUM180", Lumi, "REAL", &R::areaLum180},
        {"AREALUM270", Lumi, "REAL", &R::areaLum270},
        {"IdLAMP", Lamp, "INTEGER PRIMARY KEY", &R::idLamp},
        {"TIPO", Lamp, "TEXT", &R::tipo},
        {"POTENCIA", Lamp, "REAL", &R::potencia},
        {"FLUJO", Lamp, "REAL", &R::flujo},
        {"DESC1", Lamp, "TEXT", &R::desc1},
        {"ILCOS", Lamp, "TEXT", &R::ilcos},
        {"TC", Lamp, "INTEGER", &R::tc},
        {"IRC", Lamp, "INTEGER", &R::irc},
        {"CI", Lamp, "TEXT", &R::ci},
        {"CASQUILLO", Lamp, "TEXT", &R::casquillo},
        {"EFIC", Lamp, "REAL", &R::efic},
    };
    return columns;
}

CatalogueTableNames catalogueTableNames(int language)
{
    switch (language) {
    case 1:
        return {"LUMI.DB", "LAMP.DB"};
    case 2:
        return {"LUMI-EN.DB", "LAMP-EN.DB"};
    case 3:
        return {"LUMI-CAT.DB", "LAMP-CAT.DB"};
    case 4:
        return {"LUMI-FR.DB", "LAMP-FR.DB"};
    default:
        return {};
    }
}

bool Catalogue::open(const CatalogueConfig& config, std::string& error)
{
    close();
    // An import that was killed is completed or undone before anything is read, so
    // that rows and photometric files describe the same luminaires.
    if (!completeInterruptedImport(config.directory, error)) {
        return false;
    }
    const std::string lumiPath = joinPath(config.directory, config.lumiTable);
    const std::string lampPath = joinPath(config.directory, config.lampTable);
    for (const auto& path : {lumiPath, lampPath}) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            error = fmt::format("{}: the file does not exist", path);
            return false;
        }
    }
    std::string reason;
    if (!db_.open(lumiPath, true, reason)) {
        error = fmt::format("{}: {}", lumiPath, reason);
        return false;
    }
    SqliteStatement attach = db_.prepare("ATTACH DATABASE ? AS lampdb", reason);
    if (attach.valid()) {
        attach.bindText(1, lampPath);
        if (attach.step() != SQLITE_DONE) {
            reason = db_.lastMessage();
        }
    }
    if (!reason.empty()) {
        error = fmt::format("{}: {}", lampPath, reason);
        close();
        return false;
    }
    // Preparing the join checks that both files are databases holding their tables.
    if (!db_.prepare(kGridSql, reason).valid()) {
        error = fmt::format("{}, {}: {}", lumiPath, lampPath, reason);
        close();
        return false;
    }
    return true;
}

void Catalogue::close()
{
    db_.close();
}

std::vector<std::string> Catalogue::familyList(const std::string& allText) const
{
    return sortedList("SELECT DISTINCT FAMILIA FROM LUMI", {}, allText);
}

std::vector<std::string> Catalogue::powerList(const CatalogueFilter& filter) const
{
    return joinedList(kLuminairePowerSql, filter);
}

std::vector<std::string> Catalogue::lampList(const CatalogueFilter& filter) const
{
    return joinedList("LAMP.TIPO", filter);
}

std::vector<std::string> Catalogue::joinedList(const char* column, const CatalogueFilter& filter) const
{
    std::vector<std::string> params;
    const std::string sql =
        fmt::format("SELECT DISTINCT {} FROM LUMI, LAMP WHERE LAMP.IdLAMP = LUMI.IdLAMP{}", column,
                    conditions(filter, params));
    return sortedList(sql, params, filter.allText);
}

std::vector<std::string> Catalogue::sortedList(const std::string& sql, const std::vector<std::string>& params,
                                               const std::string& allText) const
{
    std::vector<std::string> values;
    SqliteStatement stmt = prepared(sql, params);
    int rc = SQLITE_DONE;
    while (stmt.valid() && (rc = stmt.step()) == SQLITE_ROW) {
        // A row without a value adds no item (not a repeat of the one before).
        std::string value = stmt.columnText(0);
        if (!value.empty()) {
            values.push_back(std::move(value));
        }
    }
    if (rc != SQLITE_DONE) {
        lastError_ = db_.lastMessage();
    }
    std::sort(values.begin(), values.end(), lessForList);
    values.insert(values.begin(), allText);
    return values;
}

SqliteStatement Catalogue::prepared(const std::string& sql, const std::vector<std::string>& params) const
{
    if (!isOpen()) {
        lastError_ = "the catalogue is not open";
        return {};
    }
    SqliteStatement stmt = db_.prepare(sql, lastError_);
    if (stmt.valid()) {
        for (size_t i = 0; i < params.size(); ++i) {
            stmt.bindText(static_cast<int>(i + 1), params[i]);
        }
    }
    return stmt;
}

std::vector<CatalogueRow> Catalogue::rows(const std::string& sql,
                                          const std::vector<std::string>& params) const
{
    std::vector<CatalogueRow> result;
    SqliteStatement stmt = prepared(sql, params);
    if (!stmt.valid()) {
        return result;
    }
    // The field of each result column, by name; the first of a repeated name wins.
    std::vector<std::string CatalogueRow::*> fields;
    for (int i = 0; i < stmt.columnCount(); ++i) {
        const std::string name = stmt.columnName(i);
        std::string CatalogueRow::*field = nullptr;
        for (const auto& column : catalogueColumns()) {
            if (name == column.name) {
                field = column.field;
                break;
            }
        }
        if (std::find(fields.begin(), fields.end(), field) != fields.end()) {
            field = nullptr;
        }
        fields.push_back(field);
    }
    int rc = 0;
    while ((rc = stmt.step()) == SQLITE_ROW) {
        CatalogueRow& row = result.emplace_back();
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i]) {
                row.*fields[i] = stmt.columnText(static_cast<int>(i));
            }
        }
    }
    if (rc != SQLITE_DONE) {
        lastError_ = db_.lastMessage();
    }
    return result;
}

std::vector<CatalogueRow> Catalogue::query(const CatalogueFilter& filter) const
{
    std::vector<std::string> params;
    const std::string sql = fmt::format("{}{} ORDER BY LUMI.CODIGO, LUMI.FAMILIA, LAMP.POTENCIA", kGridSql,
                                        conditions(filter, params));
    return rows(sql, params);
}

std::optional<CatalogueRow> Catalogue::findByCode(std::string_view code) const
{
    auto found = rows(fmt::format("{} AND CODIGO = ?", kGridSql), {std::string(code)});
    if (found.empty()) {
        return std::nullopt;
    }
    return std::move(found.front());
}

std::optional<CatalogueRow> Catalogue::findByCodePrefix(std::string_view prefix) const
{
    if (prefix.empty()) {
        return std::nullopt;
    }
    auto found = rows(
        fmt::format("{} AND substr(LUMI.CODIGO, 1, length(?1)) = ?1 ORDER BY LUMI.CODIGO LIMIT 1", kGridSql),
        {std::string(prefix)});
    if (found.empty()) {
        return std::nullopt;
    }
    return std::move(found.front());
}

std::vector<CatalogueRow> Catalogue::lampRows() const
{
    return rows("SELECT * FROM LAMP ORDER BY IdLAMP", {});
}

int locateByCodePrefix(const std::vector<CatalogueRow>& rows, std::string_view prefix)
{
    if (prefix.empty()) {
        return -1;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (std::string_view(rows[i].codigo).starts_with(prefix)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string descriptionPath(const std::string& directory, const std::string& descTxt, int language)
{
    if (descTxt.empty()) {
        return {};
    }
    if (language != 2 && language != 4) {
        return joinPath(directory, descTxt);
    }
    const std::string stem = descTxt.substr(0, descTxt.size() > 4 ? descTxt.size() - 4 : 0);
    return joinPath(directory, stem + (language == 2 ? "ING.RTF" : "FRA.RTF"));
}

int throwClassText(double alcance)
{
    return alcance < 60 ? 735 : alcance < 70 ? 736 : 737;
}

int spreadClassText(double dispersion)
{
    return dispersion < 45 ? 738 : dispersion <= 55 ? 739 : 740;
}

int controlClassText(double control)
{
    return control < 2 ? 741 : control <= 4 ? 742 : 743;
}

} // namespace norvak
