// Adding luminaires to the catalogue from definition files: every run reads all its
// definitions and photometric files first and changes nothing when any of them is
// malformed; then it writes the tables, descriptions and pictures and the rows of all
// four languages in one transaction.
//
// A definition file is a sectioned settings file:
//   [LAMP <IdLAMP>]  lamp columns by name (TIPO, POTENCIA, FLUJO in klm, DESC1,
//                    ILCOS, TC, IRC, CI, CASQUILLO, EFIC);
//   [LUMI <CODIGO>]  luminaire columns by name (FAMILIA, DESC, IdLAMP, NLAMP, POTMAX,
//                    ALTURA_RECOM, DESC_TXT, ...), and
//                    FOTOMETRIA  the .ldt or .ies file, relative to the definition file;
//                    FORMA       the outline of the rendered pictures (vial, farol,
//                                proyector, disco; default vial);
//                    TEXTO       the description text, "\n" between paragraphs.
// A text key may carry a language suffix (_EN, _CA, _FR); without it the Spanish
// text serves every language. The import derives MATRIZ (CODIGO + ".TAB"), FOTO
// (CODIGO + "-F.jpg"), ESQUEMA (CODIGO + "-E.jpg"), DIMX, DIMY, DIMZ, F,
// RENDIMIENTO, FHS, ALCANCE, DISPERSION, CONTROL and the AREALUM columns; a key in
// the section overrides what is derived. A luminaire's lamp must be defined in the
// same run.
#pragma once

#include "core/photometry/CatalogueWriter.h"
#include "core/photometry/PhotometricFigures.h"
#include "core/photometry/PhotometryImport.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace norvak {

// Where the catalogue files go (the settings' luminaires, photos and descriptions
// directories).
struct CatalogueDirectories
{
    std::string matrices, images, descriptions;
};

enum class CatalogueDirectory
{
    Matrices,
    Images,
    Descriptions
};

struct CatalogueOutputFile
{
    CatalogueDirectory directory;
    std::string name;
    std::string bytes;
};

struct ImportedLuminaire
{
    std::array<CatalogueRow, 4> rows; // the joined row in languages 1..4
    std::string shape;                // FORMA
    ImportedPhotometry photometry;
    LightDistribution table; // the distribution as the .TAB holds it
    PhotometricFigures figures;
};

struct CatalogueImportPlan
{
    CatalogueUpdate update;
    std::vector<ImportedLuminaire> luminaires;
    std::vector<CatalogueOutputFile> files; // .TAB tables and .rtf descriptions so far
};

struct CatalogueImportOptions
{
    // Only the .TAB of each luminaire, without the companion file holding the whole
    // distribution (FullTable.h): the calculation then uses the .TAB's angles.
    bool tabOnly = false;
};

// Reads every definition file and the photometric files they name. False with
// "file:line: reason" when any of them is malformed. Each luminaire gets its .TAB and,
// unless `options` say otherwise, the companion with the file's whole distribution.
bool planCatalogueImport(const std::vector<std::string>& definitionFiles, CatalogueImportPlan& plan,
                         std::string& error, const CatalogueImportOptions& options = {});

// Called before each step of applying an import with the step ("journal": the record
// of the import; "write" a new file to its temporary; "keep" an old file aside;
// "place" a new file; "commit"; "clean", after the commit, whose answer is ignored)
// and the path it concerns; false makes that step fail. For tests, which inject
// failures and kills with it.
using ImportStepHook = std::function<bool(const char* step, const std::string& path)>;

// Writes the plan, all or nothing, across the databases and the files, safe against a
// kill at any moment (CatalogueJournal.h): what an earlier import left is completed or
// undone first; a record of the import is written; every output file goes to a
// temporary beside its target; then, inside the transaction of the eight table files
// of `dirs.matrices`, the old files are moved aside, the new ones renamed into place,
// and the rows and the catalogue's mark are committed. Then, and after a failure or a
// kill alike, the record decides: committed, the old files are removed; not, they are
// put back. No temporary remains.
bool applyCatalogueImport(const CatalogueImportPlan& plan, const CatalogueDirectories& dirs,
                          std::string& error, const ImportStepHook& step = {});

// A rich-text document: `title` in bold, then the paragraphs, then the rows of
// `table` as "label: value" lines. Characters outside ASCII are written as escapes.
std::string rtfDocument(const std::string& title, const std::vector<std::string>& paragraphs,
                        const std::vector<std::pair<std::string, std::string>>& table);

} // namespace norvak
