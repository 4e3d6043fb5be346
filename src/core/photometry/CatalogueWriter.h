// Adds or replaces rows in the catalogue files of all four interface languages at
// once (the import tool's way into the catalogue; the program itself only reads).
#pragma once

#include "core/photometry/Catalogue.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace norvak {

struct CatalogueUpdate
{
    // Index 0..3 = languages 1..4. Lamp rows write their LAMP columns, luminaire
    // rows their LUMI columns; a row whose key is already there replaces it.
    std::array<std::vector<CatalogueRow>, 4> lamps;
    std::array<std::vector<CatalogueRow>, 4> luminaires;
    // Empties both tables of every language first, so the files hold exactly these rows.
    bool replaceAll = false;
    // When not 0, the mark the commit gives the catalogue (SQLite's user version of the
    // Spanish luminaire file), by which an interrupted import is later known to have
    // been committed or not.
    std::uint32_t mark = 0;
};

// Writes `update` into the eight table files in `directory`, creating missing files
// and tables, in one transaction: either every file takes every row or none of them
// changes. `beforeCommit` runs inside the transaction (to write the files the rows
// name); when it fails, everything is rolled back and its reason returned.
bool updateCatalogue(const std::string& directory, const CatalogueUpdate& update, std::string& error,
                     const std::function<bool(std::string&)>& beforeCommit = {});

} // namespace norvak
