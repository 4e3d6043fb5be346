// The luminaire catalogue: the luminaire table LUMI and the lamp table LAMP, each an
// SQLite file in the luminaires directory, one pair per interface language
// ("LUMI.DB"/"LAMP.DB" Spanish, "-EN" English, "-CAT" Catalan, "-FR" French). One
// connection opens the LUMI file and attaches the LAMP file of the pair, so the
// catalogue queries join the two tables by IdLAMP. This is the only way into the
// catalogue: the windows, the study reader and the reports all come through here.
//
// Every value that comes from outside (a code, a filter text) is a bound parameter.
// The files are plain SQLite and not encrypted.
#pragma once

#include "core/photometry/SqliteDb.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvak {

// Every column of a joined LUMI + LAMP row, as the texts the program shows: a NULL
// column reads as an empty text, a decimal number in its shortest form with ".".
// Units: powers W, FLUJO klm per lamp, dimensions mm, heights m, areas m², FHS and
// RENDIMIENTO %, ALCANCE and DISPERSION degrees, TC K, EFIC lm/W.
struct CatalogueRow
{
    // LUMI
    std::string codigo, familia, desc, idLamp, nLamp, potMax, f, dimX, dimY, dimZ, matriz, foto, esquema,
        alturaRecom, fhs, rendimiento, alcance, dispersion, control, descTxt, areaLum, areaLum0, areaLum90,
        areaLum180, areaLum270;
    // LAMP
    std::string tipo, potencia, flujo, desc1, ilcos, tc, irc, ci, casquillo, efic;

    bool operator==(const CatalogueRow&) const = default;
};

enum class CatalogueTable
{
    Lumi,
    Lamp
};

struct CatalogueColumn
{
    const char* name;
    CatalogueTable table;
    const char* sqlType; // column type, which gives numbers their numeric affinity
    std::string CatalogueRow::*field;
};

// The columns of both tables in file order; each table's key comes first (CODIGO,
// IdLAMP). IdLAMP is listed once for each table.
const std::vector<CatalogueColumn>& catalogueColumns();

// The LUMI and LAMP file names of an interface language (1 Spanish, 2 English,
// 3 Catalan, 4 French); empty names for any other value.
struct CatalogueTableNames
{
    std::string lumi, lamp;
};
CatalogueTableNames catalogueTableNames(int language);

struct CatalogueConfig
{
    std::string directory; // the luminaires directory
    std::string lumiTable = "LUMI.DB";
    std::string lampTable = "LAMP.DB";
    // The engine alias and table password stay settings values so that the settings
    // remain their one home; SQLite files are neither aliased nor encrypted, so
    // opening does not use them.
    std::string alias = "KARO";
    std::string password = "quelvito";
};

// The text that heads every filter list and stands for "no condition" (text 728).
inline constexpr const char* kAllItemsText = "[Todas]";

// The selection of the three filter lists; a text that is empty or equal to
// `allText` sets no condition.
struct CatalogueFilter
{
    std::string family{}, lampType{}, power{};
    std::string allText = kAllItemsText;
};

class Catalogue
{
public:
    // Opens the LUMI file and attaches the LAMP file of `config`, read-only. False
    // with the file and the reason in `error` when either file is missing, is not
    // a database or lacks its table.
    bool open(const CatalogueConfig& config, std::string& error);
    void close();
    bool isOpen() const { return db_.isOpen(); }

    // The filter lists: `allText` first, then the distinct non-empty values, sorted
    // (numbers as numbers, texts without regard to case). The family list takes
    // every luminaire; power and lamp lists only those passing `filter`.
    std::vector<std::string> familyList(const std::string& allText) const;
    std::vector<std::string> powerList(const CatalogueFilter& filter) const;
    std::vector<std::string> lampList(const CatalogueFilter& filter) const;

    // The grid: the joined rows passing `filter`, ordered by code.
    std::vector<CatalogueRow> query(const CatalogueFilter& filter) const;
    // The row whose code is exactly `code`.
    std::optional<CatalogueRow> findByCode(std::string_view code) const;
    // The first row, in code order, whose code begins with `prefix`; none for an
    // empty prefix.
    std::optional<CatalogueRow> findByCodePrefix(std::string_view prefix) const;

    // Every row of the lamp table, lamp columns only, by IdLAMP (lamps no luminaire
    // uses included).
    std::vector<CatalogueRow> lampRows() const;

    // The reason of the last failed query (queries fail only when a file changes
    // or breaks while open; they then return nothing).
    const std::string& lastError() const { return lastError_; }

private:
    std::vector<std::string> joinedList(const char* column, const CatalogueFilter& filter) const;
    std::vector<std::string> sortedList(const std::string& sql, const std::vector<std::string>& params,
                                        const std::string& allText) const;
    SqliteStatement prepared(const std::string& sql, const std::vector<std::string>& params) const;
    std::vector<CatalogueRow> rows(const std::string& sql, const std::vector<std::string>& params) const;

    SqliteDb db_;
    mutable std::string lastError_;
};

// Index of the first row whose code begins with `prefix` (the grid's locate on
// activation), or -1; -1 for an empty prefix.
int locateByCodePrefix(const std::vector<CatalogueRow>& rows, std::string_view prefix);

// The description file of a row for an interface language: English (2) and French
// (4) replace the last four characters of DESC_TXT with "ING.RTF" or "FRA.RTF".
// Empty when DESC_TXT is empty.
std::string descriptionPath(const std::string& directory, const std::string& descTxt, int language);

// The class texts shown beside the throw, spread and control figures.
int throwClassText(double alcance);     // 735 short (< 60), 736 intermediate (< 70), 737 long
int spreadClassText(double dispersion); // 738 narrow (< 45), 739 average (45..55), 740 broad
int controlClassText(double control);   // 741 limited (< 2), 742 moderate (2..4), 743 high

} // namespace norvak
