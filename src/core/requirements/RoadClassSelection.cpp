#include "core/requirements/RoadClassSelection.h"

#include "core/app/Control.h"
#include "core/app/Numbers.h"
#include "core/model/Estudio.h"
#include "core/model/Zona.h"
#include "core/requirements/EnClasses.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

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

// Text `id` of `language` with "%1", "%2"... replaced by `args`.
std::string textWith(int id, int language, std::initializer_list<std::string_view> args)
{
    std::string out = TextOf(id, language);
    int n = 1;
    for (const std::string_view arg : args) {
        const std::string mark = "%" + std::to_string(n++);
        if (const size_t at = out.find(mark); at != std::string::npos) {
            out.replace(at, mark.size(), arg);
        }
    }
    return out;
}

// The regulation's texts of the shipped classification file and their text ids.
constexpr std::array<std::pair<std::string_view, int>, 34> kRegulationTexts = {{
    {"Alta velocidad", 6430},
    {"Moderada velocidad", 6431},
    {"Carriles bici", 6432},
    {"Baja velocidad", 6433},
    {"Vías peatonales", 6434},
    {"Sin definir", 6435},
    {"Carreteras de calzadas separadas con cruces a distinto nivel y accesos controlados (autopistas y "
     "autovías)",
     6440},
    {"Carreteras de calzada única con doble sentido de circulación y accesos limitados (vías rápidas)", 6441},
    {"Carreteras interurbanas sin separación de aceras o carriles bici; carreteras locales en zonas rurales "
     "sin vía de servicio",
     6442},
    {"Vías colectoras y rondas de circunvalación; carreteras interurbanas con accesos no restringidos; vías "
     "urbanas de tráfico importante, rápidas radiales y de distribución urbana a distritos; vías principales "
     "de la ciudad y travesía de poblaciones",
     6443},
    {"Vías urbanas secundarias de conexión a urbanas de tráfico importante; vías distribuidoras locales y "
     "accesos a zonas residenciales y fincas",
     6444},
    {"Carreteras locales en áreas rurales", 6445},
    {"Carriles bici independientes a lo largo de la calzada, entre ciudades en área abierta y de unión en "
     "zonas urbanas",
     6446},
    {"Áreas de aparcamiento en autopistas y autovías; aparcamientos en general; estaciones de autobuses", 6447},
    {"Calles residenciales suburbanas con aceras para peatones a lo largo de la calzada; zonas de velocidad "
     "muy limitada",
     6448},
    {"Espacios peatonales de conexión, calles peatonales y aceras a lo largo de la calzada; paradas de "
     "autobús con zonas de espera; áreas comerciales peatonales",
     6449},
    {"Zonas comerciales con acceso restringido y uso prioritario de peatones", 6450},
    {"Sin definir: cualquier clase de alumbrado", 6451},
    {"IMD", 6455},
    {"Flujo de tráfico de ciclistas", 6456},
    {"Flujo de tráfico de peatones", 6457},
    {"Flujo de tráfico de peatones y ciclistas", 6458},
    {"Clase de alumbrado", 6459},
    {"Alto", 6460},
    {"Normal", 6461},
    {"Muy alto", 6462},
    {"Bajo", 6463},
    {"Muy bajo", 6464},
    {"Medio", 6465},
    {"Moderado", 6466},
    {"Áreas con entornos o paisajes oscuros", 6481},
    {"Áreas de brillo o luminosidad baja", 6482},
    {"Áreas de brillo o luminosidad media", 6483},
    {"Áreas de brillo o luminosidad alta", 6484},
}};

bool isZeroBound(const std::string& bound)
{
    double v = 0;
    return bound.empty() || (TryParseDouble(bound, v) && v == 0);
}

// The light-pollution zone of an item: its code, the text before its first " - " or
// ":" ("E3"), the same in every language.
std::string_view pollutionName(std::string_view item)
{
    return item.substr(0, std::min(item.find(" - "), item.find(':')));
}

} // namespace

std::string RegulationText(const std::string& text, int language)
{
    for (const auto& [spanish, id] : kRegulationTexts) {
        if (spanish == text) {
            const std::string t = TextOf(id, language);
            return t.empty() ? text : t;
        }
    }
    return text;
}

RequirementGrid GridOf(const std::vector<RequirementRow>& rows, int language)
{
    RequirementGrid grid;
    std::vector<std::vector<size_t>> where; // column of each cell of each row
    for (const RequirementRow& row : rows) {
        const std::vector<std::string> headings = RequirementHeadings(row.table, language);
        std::vector<size_t> columns;
        for (size_t c = 0; c < row.cells.size(); ++c) {
            if (c >= headings.size()) {
                columns.push_back(grid.headings.size());
                grid.headings.emplace_back();
                continue;
            }
            const auto it = std::find(grid.headings.begin(), grid.headings.end(), headings[c]);
            columns.push_back(static_cast<size_t>(it - grid.headings.begin()));
            if (it == grid.headings.end()) {
                grid.headings.push_back(headings[c]);
            }
        }
        where.push_back(std::move(columns));
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        std::vector<std::string> cells(grid.headings.size());
        for (size_t c = 0; c < rows[r].cells.size(); ++c) {
            cells[where[r][c]] = rows[r].cells[c];
        }
        grid.rows.push_back(std::move(cells));
    }
    return grid;
}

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
    if (const EnClass* c = FindEnClass(t, name)) {
        // A value the class does not set shows as "-", as the standard's tables print it.
        const auto value = [&](double v, int decimals, const char* unit = "") {
            return v > 0 ? fixed(v, decimals, unit) : std::string("-");
        };
        const EnClassValues& v = c->values;
        switch (v.family) {
        case 'M':
            return {ClassTable::M,
                    {name, value(v.lav, 2, " cd/m²"), value(v.uo, 2), value(v.ul, 2), value(v.fti, 0, " %"),
                     value(v.rei, 2)}};
        case 'C':
            return {ClassTable::C, {name, value(v.eav, 1, " lux"), value(v.uo, 2)}};
        case 'P':
            return {ClassTable::P, {name, value(v.eav, 1, " lux"), value(v.emin, 2, " lux")}};
        default:
            break;
        }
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
    case ClassTable::M:
        ids = {1037, 6400, 6401, 6402, 6403, 6404};
        break;
    case ClassTable::C:
        ids = {1037, 6405, 6401};
        break;
    case ClassTable::P:
        ids = {1037, 6405, 6406};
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
        // The stored text: kept as studies have always stored it, so that they find it.
        std::string item = t.code + " - " + t.description + " ";
        if (t.vmin > 0) {
            item += " : de " + FormatNumber(t.vmin, 0, kSpanish) + " km/h";
        }
        if (t.vmax > 0) {
            item += " hasta " + FormatNumber(t.vmax, 0, kSpanish) + " km/h";
        }
        roadTypeItems_.push_back(std::move(item));
    }
    for (const MEClass& c : tables_.me) {
        classItems_.push_back(c.name);
    }
    for (const SClass& c : tables_.s) {
        classItems_.push_back(c.name);
    }
    for (const CEClass& c : tables_.ce) {
        classItems_.push_back(c.name);
    }
    for (const EnClass& c : tables_.en) {
        enItems_.push_back(c.name);
    }
    tableClass_ = classItems_.empty() ? -1 : 0;
    enClass_ = enItems_.empty() ? -1 : 0;
    buildPollutionItems();
    chooseRoadType(0);
}

void RoadClassSelection::setLanguage(int language)
{
    language_ = language;
    buildPollutionItems();
    const int row = selectedRow_;
    showWay();
    selectRow(row);
}

void RoadClassSelection::buildPollutionItems()
{
    const std::string chosen(pollutionName(itemText(pollutionItems_, pollution_)));
    pollutionItems_.clear();
    for (const PollutionZone& z : tables_.pollution) {
        // "E3 - description": the description translated.
        const size_t dash = z.name.find(" - ");
        const std::string name = dash == std::string::npos
                                     ? z.name
                                     : z.name.substr(0, dash + 3) + RegulationText(z.name.substr(dash + 3), language_);
        pollutionItems_.push_back(name + ": " + TextOf(1048, language_) +
                                  " <= " + FormatNumber(z.fhs, 0, language_) + " %");
    }
    std::stable_sort(pollutionItems_.begin(), pollutionItems_.end(), lessNoCase);
    pollution_ = pollutionItems_.empty() ? -1 : 0;
    for (size_t i = 0; i < pollutionItems_.size() && !chosen.empty(); ++i) {
        if (pollutionName(pollutionItems_[i]) == chosen) {
            pollution_ = static_cast<int>(i);
        }
    }
}

std::vector<std::string> RoadClassSelection::roadTypeLabels() const
{
    std::vector<std::string> out;
    for (const RoadType& t : tables_.roadTypes) {
        std::string item = t.code + " - " + RegulationText(t.description, language_);
        const std::string from = FormatNumber(t.vmin, 0, language_);
        const std::string to = FormatNumber(t.vmax, 0, language_);
        if (t.vmin > 0 && t.vmax > 0) {
            item += textWith(6426, language_, {from, to});
        } else if (t.vmin > 0) {
            item += textWith(6425, language_, {from});
        } else if (t.vmax > 0) {
            item += textWith(6427, language_, {to});
        }
        out.push_back(std::move(item));
    }
    return out;
}

std::vector<std::string> RoadClassSelection::situationLabels() const
{
    std::vector<std::string> out;
    if (roadType_ >= 0) {
        for (const Situation& s : tables_.roadTypes[static_cast<size_t>(roadType_)].situations) {
            out.push_back(s.code + " - " + RegulationText(s.description, language_));
        }
    }
    return out;
}

std::vector<std::string> RoadClassSelection::valueLabels() const
{
    std::vector<std::string> out;
    const Situation* s = currentSituation();
    if (s == nullptr) {
        return out;
    }
    for (const ValueRange& r : s->ranges) {
        // A bound of 0 is an open end of the range; equal bounds name one level.
        if (r.min == r.max) {
            out.push_back(RegulationText(r.min, language_));
        } else if (isZeroBound(r.max)) {
            out.push_back(textWith(6420, language_, {RegulationText(r.min, language_)}));
        } else if (isZeroBound(r.min)) {
            out.push_back(textWith(6422, language_, {RegulationText(r.max, language_)}));
        } else {
            out.push_back(
                textWith(6421, language_, {RegulationText(r.min, language_), RegulationText(r.max, language_)}));
        }
    }
    return out;
}

std::string RoadClassSelection::valueCaptionLabel() const
{
    return RegulationText(valueCaption_, language_);
}

const Situation* RoadClassSelection::currentSituation() const
{
    if (roadType_ < 0 || situation_ < 0) {
        return nullptr;
    }
    return &tables_.roadTypes[static_cast<size_t>(roadType_)].situations[static_cast<size_t>(situation_)];
}

void RoadClassSelection::setMethod(CalcMethod method)
{
    method_ = method;
    if (method == CalcMethod::En13201) {
        way_ = ClassWay::En;
    } else if (way_ == ClassWay::En) {
        way_ = ClassWay::RoadType;
    }
    showWay();
}

void RoadClassSelection::chooseWay(ClassWay way)
{
    way_ = way;
    showWay();
}

void RoadClassSelection::setRows(const std::string& classText)
{
    solution_ = classText;
    rows_.clear();
    for (const std::string& part : SplitClasses(solution_)) {
        rows_.push_back(RequirementRowFor(tables_, part, language_));
    }
    selectRow(0);
}

void RoadClassSelection::showWay()
{
    switch (way_) {
    case ClassWay::RoadType: {
        const Situation* s = currentSituation();
        setRows(s && value_ >= 0 ? s->ranges[static_cast<size_t>(value_)].lightingClass : std::string());
        break;
    }
    case ClassWay::Table:
        setRows(itemText(classItems_, tableClass_));
        break;
    case ClassWay::En:
        setRows(itemText(enItems_, enClass_));
        break;
    }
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
    if (way_ != ClassWay::En) {
        way_ = ClassWay::RoadType;
    }
    showWay();
}

void RoadClassSelection::chooseTableClass(int index)
{
    tableClass_ = indexOr(index, classItems_.size());
    way_ = ClassWay::Table;
    showWay();
}

void RoadClassSelection::chooseEnClass(int index)
{
    enClass_ = indexOr(index, enItems_.size());
    way_ = ClassWay::En;
    showWay();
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
    way_ = ClassWay::RoadType;
    chooseRoadType(positionOf(roadTypeItems_, r.speedClass));
    chooseSituation(positionOf(situationItems_, r.situation));
    chooseValue(positionOf(valueItems_, r.value));

    // Exact text first; else the same zone name (a text stored in another language).
    pollution_ = positionOf(pollutionItems_, r.lightPollution);
    if (std::find(pollutionItems_.begin(), pollutionItems_.end(), r.lightPollution) == pollutionItems_.end()) {
        for (size_t i = 0; i < pollutionItems_.size(); ++i) {
            if (!r.lightPollution.empty() && pollutionName(pollutionItems_[i]) == pollutionName(r.lightPollution)) {
                pollution_ = static_cast<int>(i);
            }
        }
    }

    if (const auto en = std::find(enItems_.begin(), enItems_.end(), r.enClass); en != enItems_.end()) {
        enClass_ = static_cast<int>(en - enItems_.begin());
    }
    // A class given from the tables (no road type stored) shows the tables' way.
    const auto listed = std::find(classItems_.begin(), classItems_.end(), r.lightingClass);
    if (r.speedClass.empty() && listed != classItems_.end()) {
        tableClass_ = static_cast<int>(listed - classItems_.begin());
        way_ = ClassWay::Table;
    }
    if (method_ == CalcMethod::En13201) {
        way_ = ClassWay::En;
    }
    showWay();
    if (way_ == ClassWay::RoadType && !r.lightingClass.empty()) {
        solution_ = r.lightingClass;
        const auto row = std::find_if(rows_.begin(), rows_.end(), [&](const RequirementRow& row) {
            return !row.cells.empty() && row.cells[0] == r.lightingClass;
        });
        if (row != rows_.end()) {
            selectRow(static_cast<int>(row - rows_.begin()));
        }
    }
}

std::string RoadClassSelection::assignedClass() const
{
    if (way_ == ClassWay::En) {
        return itemText(enItems_, enClass_);
    }
    const RequirementRow* row = selectedRow_ >= 0 ? &rows_[static_cast<size_t>(selectedRow_)] : nullptr;
    return row != nullptr && !row->cells.empty() ? row->cells[0] : std::string();
}

bool RoadClassSelection::assign(TZonas& zones, std::string_view zoneName) const
{
    const auto target = std::find_if(zones.zonas.begin(), zones.zonas.end(),
                                     [&](const TZona& z) { return z.active && z.name == zoneName; });
    if (target == zones.zonas.end()) {
        return false;
    }
    ZoneRequirements& r = target->requirements;
    if (way_ == ClassWay::En) {
        AssignEnClass(zones, zoneName, tables_, assignedClass());
    } else {
        const bool byRoad = way_ == ClassWay::RoadType;
        r.speedClass = byRoad ? itemText(roadTypeItems_, roadType_) : std::string();
        r.situation = byRoad ? itemText(situationItems_, situation_) : std::string();
        r.value = byRoad ? itemText(valueItems_, value_) : std::string();
        const RequirementRow* row = selectedRow_ >= 0 ? &rows_[static_cast<size_t>(selectedRow_)] : nullptr;
        r.lightingClass = assignedClass();
        storeClassValues(r, r.lightingClass, row);
    }

    const std::string pollution = itemText(pollutionItems_, pollution_);
    for (TZona& z : zones.zonas) {
        z.requirements.lightPollution = pollution;
        z.requirements.upwardLightLimit = UpwardLightLimit(pollution);
    }
    return true;
}

std::string RoadClassSelection::assignmentText(std::string_view zoneName) const
{
    const std::string cls = assignedClass();
    const std::string pollution(pollutionName(itemText(pollutionItems_, pollution_)));
    std::string out = cls.empty() ? textWith(6477, language_, {zoneName}) : textWith(6476, language_, {cls, zoneName});
    if (!pollution.empty()) {
        out += " " + textWith(6478, language_, {pollution});
    }
    return out;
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
        const EnClass* en = FindEnClass(tables, r.enClass);
        r.en = en != nullptr ? en->values : EnClassValues();
    }
}

} // namespace norvak
