#include "core/photometry/LuminaireBrowser.h"

#include "core/app/Numbers.h"
#include "core/app/Strings.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace norvak {

namespace {

// Base letters of U+00C0..U+00FF; 0 keeps the character as it is.
constexpr std::array<char, 64> kLatin1Base = {
    'a', 'a', 'a', 'a', 'a', 'a', 0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i', //
    'd', 'n', 'o', 'o', 'o', 'o', 'o', 0,   'o', 'u', 'u', 'u', 'u', 'y', 0,   0,   //
    'a', 'a', 'a', 'a', 'a', 'a', 0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i', //
    'd', 'n', 'o', 'o', 'o', 'o', 'o', 0,   'o', 'u', 'u', 'u', 'u', 'y', 0,   'y'};

bool lessForColumn(const std::string& a, const std::string& b, bool numeric)
{
    double x = 0;
    double y = 0;
    if (numeric && TryParseDouble(a, x) && TryParseDouble(b, y)) {
        return x < y;
    }
    return searchFolded(a) < searchFolded(b);
}

} // namespace

std::string luminairePower(const CatalogueRow& row)
{
    double total = 0;
    if (TryParseDouble(row.potMax, total)) {
        return row.potMax;
    }
    double lamps = 1;
    double power = 0;
    if (!TryParseDouble(row.potencia, power) || (!row.nLamp.empty() && !TryParseDouble(row.nLamp, lamps))) {
        return {};
    }
    return fmt::format("{}", lamps * power);
}

std::string gridCell(const CatalogueRow& row, GridColumn column)
{
    switch (column) {
    case GridColumn::Family:
        return row.familia;
    case GridColumn::Description:
        return row.desc;
    case GridColumn::Power:
        return luminairePower(row);
    case GridColumn::Lamp:
        return row.tipo;
    case GridColumn::Code:
        break;
    }
    return row.codigo;
}

std::string searchFolded(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b >= 'A' && b <= 'Z') {
            out += static_cast<char>(b - 'A' + 'a');
        } else if (b == 0xC3 && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            const char base = next >= 0x80 && next <= 0xBF ? kLatin1Base[next - 0x80] : 0;
            if (base) {
                out += base;
                ++i;
            } else {
                out += utf8[i];
            }
        } else {
            out += utf8[i];
        }
    }
    return out;
}

void LuminaireBrowser::load(const Catalogue& catalogue, const std::string& allText)
{
    allText_ = allText;
    families_ = catalogue.familyList(allText_);
    family_ = 0;
    const CatalogueFilter all{.allText = allText_};
    lamps_ = catalogue.lampList(all);
    lamp_ = 0;
    powers_ = catalogue.powerList(all);
    power_ = 0;
    refresh(catalogue);
}

std::string LuminaireBrowser::selected(const std::vector<std::string>& items, int index)
{
    return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)]
                                                                : std::string();
}

CatalogueFilter LuminaireBrowser::filter() const
{
    return {selected(families_, family_), selected(lamps_, lamp_), selected(powers_, power_), allText_};
}

void LuminaireBrowser::chooseFamily(const Catalogue& catalogue, int index)
{
    if (index < 0 || index >= static_cast<int>(families_.size())) {
        return;
    }
    family_ = index;
    const CatalogueFilter byFamily{selected(families_, family_), {}, {}, allText_};
    lamps_ = catalogue.lampList(byFamily);
    lamp_ = 0;
    powers_ = catalogue.powerList(byFamily);
    power_ = 0;
    refresh(catalogue);
}

void LuminaireBrowser::chooseLamp(const Catalogue& catalogue, int index)
{
    if (index < 0 || index >= static_cast<int>(lamps_.size())) {
        return;
    }
    lamp_ = index;
    powers_ = catalogue.powerList({selected(families_, family_), selected(lamps_, lamp_), {}, allText_});
    power_ = 0;
    refresh(catalogue);
}

void LuminaireBrowser::choosePower(const Catalogue& catalogue, int index)
{
    if (index < 0 || index >= static_cast<int>(powers_.size())) {
        return;
    }
    power_ = index;
    refresh(catalogue);
}

void LuminaireBrowser::setSearch(const Catalogue& catalogue, const std::string& text)
{
    search_ = std::string(TrimBlanks(text));
    refresh(catalogue);
}

void LuminaireBrowser::sortBy(GridColumn column, bool descending)
{
    sortColumn_ = column;
    descending_ = descending;
    sort();
}

int LuminaireBrowser::indexOf(std::string_view code) const
{
    const auto it =
        std::find_if(rows_.begin(), rows_.end(), [code](const auto& r) { return r.codigo == code; });
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

void LuminaireBrowser::refresh(const Catalogue& catalogue)
{
    rows_ = catalogue.query(filter());
    const std::string needle = searchFolded(search_);
    if (!needle.empty()) {
        std::erase_if(rows_, [&needle](const CatalogueRow& row) {
            return searchFolded(row.codigo).find(needle) == std::string::npos &&
                   searchFolded(row.familia).find(needle) == std::string::npos &&
                   searchFolded(row.desc).find(needle) == std::string::npos;
        });
    }
    sort();
}

void LuminaireBrowser::sort()
{
    const bool numeric = sortColumn_ == GridColumn::Power;
    std::stable_sort(rows_.begin(), rows_.end(),
                     [this, numeric](const CatalogueRow& a, const CatalogueRow& b) {
                         const std::string x = gridCell(a, sortColumn_);
                         const std::string y = gridCell(b, sortColumn_);
                         if (lessForColumn(x, y, numeric)) {
                             return !descending_;
                         }
                         if (lessForColumn(y, x, numeric)) {
                             return descending_;
                         }
                         return a.codigo < b.codigo;
                     });
}

} // namespace norvak
