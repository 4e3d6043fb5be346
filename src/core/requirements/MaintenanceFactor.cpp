#include "core/requirements/MaintenanceFactor.h"

#include "core/app/Control.h"
#include "core/app/IniFile.h"
#include "core/app/Numbers.h"
#include "core/model/Zona.h"
#include "core/requirements/RoadClassification.h"

#include <algorithm>

namespace norvak {

namespace {

std::vector<std::string> readList(const IniFile& file, std::string_view section, const std::string& prefix)
{
    std::vector<std::string> items(ReadCount(file, section, "NItems"));
    for (size_t i = 0; i < items.size(); ++i) {
        items[i] = file.readString(section, prefix + std::to_string(i), "");
    }
    return items;
}

std::vector<std::vector<std::optional<double>>> readTable(const IniFile& file, std::string_view section,
                                                          size_t rows, size_t columns)
{
    std::vector<std::vector<std::optional<double>>> table(rows);
    for (size_t r = 0; r < rows; ++r) {
        table[r] = ReadFactorRow(file.readString(section, "FC" + std::to_string(r), ""), columns);
    }
    return table;
}

// The choice of a list by text: its position, -1 when it is not listed.
int positionOf(const std::vector<std::string>& items, const std::string& text)
{
    const auto it = std::find(items.begin(), items.end(), text);
    return it != items.end() ? static_cast<int>(it - items.begin()) : -1;
}

bool valid(int index, size_t size)
{
    return index >= 0 && static_cast<size_t>(index) < size;
}

std::string textOf(const std::vector<std::string>& items, int index)
{
    return valid(index, items.size()) ? items[static_cast<size_t>(index)] : std::string();
}

std::optional<double> cell(const std::vector<std::vector<std::optional<double>>>& table, size_t row,
                           int column)
{
    if (row >= table.size() || !valid(column, table[row].size())) {
        return std::nullopt;
    }
    return table[row][static_cast<size_t>(column)];
}

} // namespace

std::vector<std::optional<double>> ReadFactorRow(const std::string& text, size_t columns)
{
    std::vector<std::optional<double>> row(columns);
    for (size_t c = 0; c < columns; ++c) {
        const size_t start = c * 5;
        double v = 0;
        if (start < text.size() && TryParseDouble(std::string_view(text).substr(start, 4), v)) {
            row[c] = v;
        }
    }
    return row;
}

MaintenanceTables ReadMaintenanceTables(const IniFile& file)
{
    MaintenanceTables t;
    t.hours = readList(file, "FC HORAS", "H");
    t.lampTypes = readList(file, "FC TIPO LAMPARAS", "L");
    t.pollution = readList(file, "FC CONTAMINACION", "C");
    t.ipClasses = readList(file, "FC IP", "I");
    t.cleaning = readList(file, "FC LIMPLUM", "T");
    t.lampFactors = readTable(file, "FC LAMPARAS", t.lampTypes.size(), t.hours.size());
    t.luminaireFactors =
        readTable(file, "FC LUMINARIAS", t.ipClasses.size() * t.pollution.size(), t.cleaning.size());
    return t;
}

bool ReadMaintenanceTables(const std::string& path, MaintenanceTables& out, std::string* error)
{
    IniFile file;
    const bool ok = file.load(path, error);
    out = ReadMaintenanceTables(file);
    return ok;
}

MaintenanceFactorSelection::MaintenanceFactorSelection(MaintenanceTables tables) : tables_(std::move(tables))
{
    chooseDefaults();
}

std::vector<std::string> MaintenanceFactorSelection::lampItems(int language) const
{
    std::vector<std::string> items = tables_.lampTypes;
    items.push_back(TextOf(6701, language));
    items.push_back(TextOf(6702, language));
    return items;
}

void MaintenanceFactorSelection::preselect(const MaintenanceChoices& stored)
{
    lampType = stored.lampType == kLedLampType      ? ledItem()
               : stored.lampType == kTypedFactorType ? typedItem()
                                                     : positionOf(tables_.lampTypes, stored.lampType);
    hours = positionOf(tables_.hours, stored.hours);
    cleaning = positionOf(tables_.cleaning, stored.cleaning);
    pollution = positionOf(tables_.pollution, stored.pollution);
    ipClass = positionOf(tables_.ipClasses, stored.ipClass);
    // The typed figure again: the factor itself, or for LED the lamp factor it was
    // made of.
    typedFactor.clear();
    if (lampType == typedItem()) {
        typedFactor = FormatNumber(stored.factor, 2, InterfaceLanguage());
    } else if (lampType == ledItem()) {
        chooseDefaults();
        if (const auto luminaire = luminaireFactor(); luminaire && *luminaire > 0) {
            typedFactor = FormatNumber(stored.factor / *luminaire, 2, InterfaceLanguage());
        }
    }
}

void MaintenanceFactorSelection::chooseDefaults()
{
    const auto orDefault = [](int& index, const std::vector<std::string>& items, bool last) {
        if (!valid(index, items.size())) {
            index = items.empty() ? -1 : last ? static_cast<int>(items.size()) - 1 : 0;
        }
    };
    if (lampType != ledItem() && lampType != typedItem()) {
        orDefault(lampType, tables_.lampTypes, false);
    }
    orDefault(hours, tables_.hours, true);
    orDefault(cleaning, tables_.cleaning, true);
    orDefault(pollution, tables_.pollution, false);
    orDefault(ipClass, tables_.ipClasses, true);
}

void MaintenanceFactorSelection::storeChoices(MaintenanceChoices& stored) const
{
    stored.lampType = lampType == ledItem()     ? kLedLampType
                      : lampType == typedItem() ? kTypedFactorType
                                                : textOf(tables_.lampTypes, lampType);
    stored.hours = textOf(tables_.hours, hours);
    stored.cleaning = textOf(tables_.cleaning, cleaning);
    stored.pollution = textOf(tables_.pollution, pollution);
    stored.ipClass = textOf(tables_.ipClasses, ipClass);
}

std::optional<double> MaintenanceFactorSelection::luminaireFactor() const
{
    if (!valid(ipClass, tables_.ipClasses.size()) || !valid(pollution, tables_.pollution.size())) {
        return std::nullopt;
    }
    const size_t row =
        static_cast<size_t>(ipClass) * tables_.pollution.size() + static_cast<size_t>(pollution);
    return cell(tables_.luminaireFactors, row, cleaning);
}

std::optional<double> MaintenanceFactorSelection::compute() const
{
    if (needsTypedFactor()) {
        double typed = 0;
        if (!TryParseDouble(typedFactor, typed) || !(typed > 0) || typed > 1) {
            return std::nullopt;
        }
        if (lampType == typedItem()) {
            return typed;
        }
        const auto luminaire = luminaireFactor();
        return luminaire ? std::optional<double>(typed * *luminaire) : std::nullopt;
    }
    if (!valid(lampType, tables_.lampTypes.size())) {
        return std::nullopt;
    }
    const auto lamp = cell(tables_.lampFactors, static_cast<size_t>(lampType), hours);
    const auto luminaire = luminaireFactor();
    if (!lamp || !luminaire) {
        return std::nullopt;
    }
    return *lamp * *luminaire;
}

std::string MaintenanceFactorSelection::factorText(int language) const
{
    const auto factor = compute();
    return factor ? FormatNumber(*factor, 2, language) : "------";
}

void prepareMaintenanceDialog(MaintenanceFactorSelection& selection, MaintenanceCaller caller,
                              const MaintenanceChoices& stored)
{
    if (caller == MaintenanceCaller::RoadArrangement) {
        selection.preselect(stored);
    }
    selection.chooseDefaults();
}

std::string finishMaintenanceDialog(const MaintenanceFactorSelection& selection, MaintenanceCaller caller,
                                    MaintenanceChoices& stored, const std::string& fieldText, int language)
{
    if (caller == MaintenanceCaller::RoadArrangement) {
        selection.storeChoices(stored);
    }
    const std::string shown = selection.factorText(language);
    double factor = 0;
    if (!TryParseDouble(shown, factor)) {
        return fieldText;
    }
    stored.factor = factor;
    return shown;
}

} // namespace norvak
