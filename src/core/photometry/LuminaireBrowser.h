// The state of the luminaire database window without the window: the three filter
// lists (family, lamp, power), the search text and the grid of luminaires they leave,
// in the order of the column the user sorted by.
//
// Each list starts with the "all" text (728 "[Todas]"). Choosing a family refills the
// lamp and power lists with what that family offers and puts both on "all"; choosing a
// lamp refills the power list with what the family and lamp offer and puts it on
// "all"; choosing a power refills nothing. The grid always shows exactly what the three
// lists and the search text select, so a list never shows a choice the grid ignores.
#pragma once

#include "core/photometry/Catalogue.h"

#include <string>
#include <string_view>
#include <vector>

namespace norvak {

// The grid's columns, in the order shown.
enum class GridColumn
{
    Code,        // CODIGO
    Family,      // FAMILIA
    Description, // DESC
    Power,       // the luminaire's power: POTMAX, else NLAMP x POTENCIA
    Lamp,        // TIPO
};
inline constexpr int kGridColumns = 5;

std::string gridCell(const CatalogueRow& row, GridColumn column);

// The luminaire's power (W) as the catalogue holds it: POTMAX, else NLAMP x POTENCIA
// (one lamp when NLAMP is empty); empty when neither can be read.
std::string luminairePower(const CatalogueRow& row);

// The text as the search compares it: lower case, accents removed from Latin letters.
std::string searchFolded(std::string_view utf8);

class LuminaireBrowser
{
public:
    // Fills the lists from `catalogue`, each on "all" (`allText`), and the grid with
    // the whole catalogue; the search text and sort order are kept.
    void load(const Catalogue& catalogue, const std::string& allText);

    const std::vector<std::string>& families() const { return families_; }
    const std::vector<std::string>& lamps() const { return lamps_; }
    const std::vector<std::string>& powers() const { return powers_; }
    int family() const { return family_; }
    int lamp() const { return lamp_; }
    int power() const { return power_; }

    // A choice in one list (an index outside the list does nothing), with the refill
    // rules above; then the grid is queried again.
    void chooseFamily(const Catalogue& catalogue, int index);
    void chooseLamp(const Catalogue& catalogue, int index);
    void choosePower(const Catalogue& catalogue, int index);

    // Keeps the rows whose code, family or description contains `text` (case and
    // accents ignored); blanks around the text are ignored, and an empty text keeps all.
    void setSearch(const Catalogue& catalogue, const std::string& text);
    const std::string& search() const { return search_; }

    // Orders the grid by a column, numbers as numbers, ties by code.
    void sortBy(GridColumn column, bool descending);

    // The filter the three lists make.
    CatalogueFilter filter() const;

    // The grid.
    const std::vector<CatalogueRow>& rows() const { return rows_; }
    // The first row whose code begins with `prefix` (-1 none, or an empty prefix).
    int locate(std::string_view prefix) const { return locateByCodePrefix(rows_, prefix); }
    // The row whose code is `code` (-1 none).
    int indexOf(std::string_view code) const;

private:
    static std::string selected(const std::vector<std::string>& items, int index);
    void refresh(const Catalogue& catalogue);
    void sort();

    std::string allText_ = kAllItemsText;
    std::vector<std::string> families_, lamps_, powers_;
    int family_ = -1, lamp_ = -1, power_ = -1;
    std::string search_;
    GridColumn sortColumn_ = GridColumn::Code;
    bool descending_ = false;
    std::vector<CatalogueRow> rows_;
};

} // namespace norvak
