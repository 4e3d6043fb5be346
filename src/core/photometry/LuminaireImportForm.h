// The state and rules of the catalogue import dialog: one item per photometric file
// (EULUMDAT or IES) with the code, family, description, lamp and recommended height the
// user gives it, checked field by field, then handed to the catalogue importer as one
// run, so that the dialog imports exactly as norvak-catalog does (same checks, same
// resampling, same all-or-nothing writing of the tables, pictures and descriptions).
#pragma once

#include "core/photometry/Catalogue.h"
#include "core/photometry/CatalogueImport.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace norvak {

// The FORMA of a luminaire imported from its photometric file alone: without a
// picture of the product, its photograph is its polar diagram.
inline constexpr const char* kPolarPhotoShape = "polar";

// A lamp that the import adds to the lamp table (the texts serve every language).
struct NewLamp
{
    std::string type;        // TIPO
    std::string power;       // POTENCIA, W
    std::string flux;        // FLUJO, klm of one lamp
    std::string description; // DESC1
};

// One photometric file to import. Numbers are texts as typed (either separator).
struct ImportItem
{
    std::string file;
    std::string code;        // CODIGO, also the name of its table and pictures
    std::string family;      // FAMILIA
    std::string description; // DESC
    std::string lampId;      // IdLAMP of a lamp of the catalogue; empty: `newLamp`
    NewLamp newLamp;
    std::string lampCount = "1"; // NLAMP
    std::string totalPower;      // POTMAX, W; empty: lamp count x lamp power
    std::string height;          // ALTURA_RECOM, m; may be empty
    // The turn of the file's planes the luminaire is stored with (GIRO: 0, 90, 180,
    // 270) after a mirror about the C0-C180 plane (ESPEJO), for a maker that uses
    // another plane convention; its table and pictures are made from the turned light.
    int turn = 0;
    bool mirror = false;
};

// The fields of an item, in the order they are checked.
enum class ImportField
{
    Code,
    Family,
    Description,
    Lamp,
    LampType,
    LampPower,
    LampFlux,
    LampCount,
    TotalPower,
    Height,
};

// An item for `file` filled from what the file says: code from the maker's catalogue
// number, else from the file name (the characters a code may hold), family from the
// maker, description from the luminaire name, lamp count,
// and a new lamp with the file's lamp type, the power of one lamp (the luminaire's
// wattage shared among its lamps) and the flux of one lamp in klm; total power the
// file's wattage. Numbers use the separator of `language`. False with
// "file:line: reason" when the file cannot be read.
bool newImportItem(const std::string& file, ImportItem& item, std::string& error, int language);

struct ImportCheck
{
    bool ok = true;
    int item = -1;
    ImportField field = ImportField::Code;
    std::string message; // in the interface language, naming the field
};

// Checks every item in order, field by field: a code (letters, digits, blank, ".",
// "_", "-") not used by another item; a lamp of `lamps` or a new lamp with a type and
// a positive power and flux; a whole lamp count of at least 1; a positive total power
// when given; a positive recommended height when given. Messages in `language`.
ImportCheck checkImportItems(const std::vector<ImportItem>& items, const std::vector<CatalogueRow>& lamps,
                             int language);

// The warning the import dialog shows for where `item`'s light goes once turned as
// the item says (text id), 0 when there is none to give: a luminaire whose main light
// points behind its support or along the road would light the road badly as it stands.
int mainLightWarning(const ImportedPhotometry& photometry, const ImportItem& item);

// The codes of `items` that `catalogue` already holds (the user must agree to replace
// them).
std::vector<std::string> existingCodes(const std::vector<ImportItem>& items, const Catalogue& catalogue);

// The lamp tables of the four languages (index 0..3 = languages 1..4) in `directory`;
// a language whose files are missing has no rows.
std::array<std::vector<CatalogueRow>, 4> readLampTables(const std::string& directory);

// The definitions the catalogue importer reads for `items` (checked): the lamps they
// use, a lamp of the catalogue with its texts in the four languages and a new one
// under the next free IdLAMP, and one luminaire per item.
std::string importDefinitions(const std::vector<ImportItem>& items,
                              const std::array<std::vector<CatalogueRow>, 4>& lamps);

// Imports `items` (checked) into the catalogue in `dirs`: plans the run from their
// definitions, lets `addPictures` add the rendered pictures to the plan, and writes
// it. False with the reason ("file:line: reason" for a malformed file) when anything
// fails; the catalogue is then unchanged. `step` is the writer's test hook.
bool importLuminaires(const std::vector<ImportItem>& items, const CatalogueDirectories& dirs,
                      const std::function<void(CatalogueImportPlan&)>& addPictures, std::string& error,
                      const ImportStepHook& step = {});

} // namespace norvak
