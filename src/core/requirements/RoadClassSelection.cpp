#include "core/requirements/RoadClassSelection.h"

#include "core/app/Control.h"
#include "core/app/Numbers.h"
#include "core/model/Estudio.h"
#include "core/model/Zona.h"

#include <algorithm>
#include <cctype>

namespace norvak {

namespace {

bool validIndex(int index, size_t size)
{
    return index >= 0 && static_cast<size_t>(index) < size;
}

int indexOr(int index, size_t size)
{
    return validIndex(index, size) ? index : -1;
}

// Position of `text` in `items`, 0 when it is not there (-1 for an empty list).
int positionOf(const std::vector<std::string>& items, std::string_view text)
{
    const auto it = std::find(items.begin(), items.end(), text);
    return it != items.end() ? static_cast<int>(it - items.begin()) : (items.empty() ? -1 : 0);
}

std::string itemText(const std::vector<std::string>& items, int index)
{
    return validIndex(index, items.size()) ? items[static_cast<size_t>(index)] : std::string();
}

bool lessNoCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

template <typename T> const T* findClass(const std::vector<T>& table, const std::string& name)
{
    const auto it = std::find_if(table.begin(), table.end(), [&](const T& c) { return c.name == name; });
    return it != table.end() ? &*it : nullptr;
}

// The number a cell shows, read up to its first blank (so without its unit); 0 when
// there is no such cell or it holds no number.
double cellNumber(const RequirementRow* row, size_t index)
{
    if (row == nullptr || index >= row->cells.size()) {
        return 0;
    }
    const std::string& cell = row->cells[index];
    double v = 0;
    return TryParseDouble(std::string_view(cell).substr(0, cell.find(' ')), v) ? v : 0;
}

// Stores the class names and required values of `cls` from its requirement row. The
// letters are looked for anywhere in the class text, so a name holding several of
// them fills several groups.
void storeClassValues(ZoneRequirements& r, const std::string& cls, const RequirementRow* row)
{
    r.meClass.clear();
    r.sClass.clear();
    r.ceClass.clear();
    if (cls.find("ME") != std::string::npos) {
        r.meClass = cls;
        r.meLm = cellNumber(row, 1);
        r.meU0 = cellNumber(row, 2);
        r.meUl = cellNumber(row, 3);
        r.meTI = cellNumber(row, 4);
        r.meSR = cellNumber(row, 5);
    }
    if (cls.find("CE") != std::string::npos) {
        r.ceClass = cls;
        r.ceEm = cellNumber(row, 1);
        r.ceU0 = cellNumber(row, 2);
    }
    if (cls.find('S') != std::string::npos) {
        r.sClass = cls;
        r.sEmed = cellNumber(row, 1);
        r.sEmin = cellNumber(row, 2);
    }
}

} // namespace

std::vector<std::string> SplitClasses(std::string_view text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t slash = text.find('/'); slash != std::string_view::npos; slash = text.find('/', start)) {
        parts.emplace_back(text.substr(start, slash - start));
        start = slash + 1;
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

RequirementRow RequirementRowFor(const RoadClassification& t, const std::string& name, int language)
{
    const auto fixed = [language](double v, int decimals, const char* unit = "") {
        return FormatNumber(v, decimals, language) + unit;
    };
    if (const MEClass* c = findClass(t.me, name)) {
        return {ClassTable::ME,
                {name, fixed(c->lm, 2, " cd/m²"), fixed(c->ug, 2), fixed(c->ul, 2), fixed(c->ti, 2, " %"),
                 fixed(c->sr, 2)}};
    }
    if (const SClass* c = findClass(t.s, name)) {
        return {ClassTable::S, {name, fixed(c->emed, 1, " lux"), fixed(c->emin, 1, " lux")}};
    }
    if (const CEClass* c = findClass(t.ce, name)) {
        return {ClassTable::CE, {name, fixed(c->em, 1, " lux"), fixed(c->ug, 2)}};
    }
    return {};
}

std::vector<std::string> RequirementHeadings(ClassTable table, int language)
{
    std::vector<int> ids;
    switch (table) {
    case ClassTable::ME:
        ids = {1037, 1038, 1039, 1040, 1041, 1042};
        break;
    case ClassTable::S:
        ids = {1037, 1043, 1044};
        break;
    case ClassTable::CE:
        ids = {1037, 1043, 1039};
        break;
    case ClassTable::None:
        break;
    }
    std::vector<std::string> out;
    for (const int id : ids) {
        out.push_back(TextOf(id, language));
    }
    return out;
}

double UpwardLightLimit(std::string_view text)
{
    size_t end = text.rfind('%');
    if (end == std::string_view::npos) {
        return 0;
    }
    while (end > 0 && text[end - 1] == ' ') {
        --end;
    }
    size_t start = end;
    while (start > 0 && (std::isdigit(static_cast<unsigned char>(text[start - 1])) ||
                         text[start - 1] == ',' || text[start - 1] == '.')) {
        --start;
    }
    double v = 0;
    return TryParseDouble(text.substr(start, end - start), v) ? v : 0;
}

RoadClassSelection::RoadClassSelection(RoadClassification tables, int language)
    : tables_(std::move(tables)), language_(language)
{
    for (const RoadType& t : tables_.roadTypes) {
        std::string item = t.code + " - " + t.description + " ";
        if (t.vmin > 0) {
            item += " : de " + FormatNumber(t.vmin, 0, language_) + " km/h";
        }
        if (t.vmax > 0) {
            item += " hasta " + FormatNumber(t.vmax, 0, language_) + " km/h";
        }
        roadTypeItems_.push_back(std::move(item));
    }
    chooseRoadType(0);
}

const Situation* RoadClassSelection::currentSituation() const
{
    if (roadType_ < 0 || situation_ < 0) {
        return nullptr;
    }
    return &tables_.roadTypes[static_cast<size_t>(roadType_)].situations[static_cast<size_t>(situation_)];
}

void RoadClassSelection::chooseRoadType(int index)
{
    roadType_ = indexOr(index, roadTypeItems_.size());
    situationItems_.clear();
    if (roadType_ >= 0) {
        for (const Situation& s : tables_.roadTypes[static_cast<size_t>(roadType_)].situations) {
            situationItems_.push_back(s.code + " - " + s.description);
        }
    }
    chooseSituation(0);
}

void RoadClassSelection::chooseSituation(int index)
{
    situation_ = indexOr(index, situationItems_.size());
    const Situation* s = currentSituation();
    valueCaption_ = s ? s->valueCaption : std::string();
    valueItems_.clear();
    if (s != nullptr) {
        for (const ValueRange& r : s->ranges) {
            valueItems_.push_back("de " + r.min + " hasta " + r.max);
        }
    }
    chooseValue(0);
}

void RoadClassSelection::chooseValue(int index)
{
    value_ = indexOr(index, valueItems_.size());
    const Situation* s = currentSituation();
    solution_ = s && value_ >= 0 ? s->ranges[static_cast<size_t>(value_)].lightingClass : std::string();

    pollutionItems_.clear();
    for (const PollutionZone& z : tables_.pollution) {
        pollutionItems_.push_back(z.name + ": " + TextOf(1048, language_) +
                                  " <= " + FormatNumber(z.fhs, 0, language_) + " %");
    }
    std::stable_sort(pollutionItems_.begin(), pollutionItems_.end(), lessNoCase);
    choosePollution(0);

    rows_.clear();
    for (const std::string& part : SplitClasses(solution_)) {
        rows_.push_back(RequirementRowFor(tables_, part, language_));
    }
    selectRow(0);
}

void RoadClassSelection::choosePollution(int index)
{
    pollution_ = indexOr(index, pollutionItems_.size());
}

void RoadClassSelection::selectRow(int index)
{
    selectedRow_ = indexOr(index, rows_.size());
}

void RoadClassSelection::selectZone(const TZona& zone)
{
    const ZoneRequirements& r = zone.requirements;
    chooseRoadType(positionOf(roadTypeItems_, r.speedClass));
    chooseSituation(positionOf(situationItems_, r.situation));
    chooseValue(positionOf(valueItems_, r.value));
    choosePollution(positionOf(pollutionItems_, r.lightPollution));
    solution_ = r.lightingClass;
    const auto row = std::find_if(rows_.begin(), rows_.end(), [&](const RequirementRow& row) {
        return !row.cells.empty() && row.cells[0] == r.lightingClass;
    });
    if (row != rows_.end()) {
        selectRow(static_cast<int>(row - rows_.begin()));
    }
}

bool RoadClassSelection::assign(TZonas& zones, std::string_view zoneName) const
{
    const auto target = std::find_if(zones.zonas.begin(), zones.zonas.end(),
                                     [&](const TZona& z) { return z.active && z.name == zoneName; });
    if (target == zones.zonas.end()) {
        return false;
    }
    ZoneRequirements& r = target->requirements;
    r.speedClass = itemText(roadTypeItems_, roadType_);
    r.situation = itemText(situationItems_, situation_);
    r.value = itemText(valueItems_, value_);
    const RequirementRow* row = selectedRow_ >= 0 ? &rows_[static_cast<size_t>(selectedRow_)] : nullptr;
    r.lightingClass = row != nullptr && !row->cells.empty() ? row->cells[0] : std::string();
    storeClassValues(r, r.lightingClass, row);

    const std::string pollution = itemText(pollutionItems_, pollution_);
    for (TZona& z : zones.zonas) {
        z.requirements.lightPollution = pollution;
        z.requirements.upwardLightLimit = UpwardLightLimit(pollution);
    }
    return true;
}

void RecomputeRequirements(TEstudio& study, const RoadClassification& tables)
{
    for (TZona& zone : study.zonas.zonas) {
        if (!zone.active) {
            continue;
        }
        ZoneRequirements& r = zone.requirements;
        // The class is looked up by its name, so the values stay right even when the
        // file's road types or situations changed since the study was saved. The
        // language only changes how the values are shown on the way, not what is read.
        const RequirementRow row = RequirementRowFor(tables, r.lightingClass, kSpanish);
        storeClassValues(r, r.lightingClass, &row);
        r.upwardLightLimit = UpwardLightLimit(r.lightPollution);
    }
}

} // namespace norvak
