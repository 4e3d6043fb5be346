#include "core/results/QualityParameters.h"

#include "core/app/Control.h"
#include "core/app/DatPry.h"
#include "core/model/Estudio.h"
#include "core/results/MethodConventions.h"
#include "core/requirements/EnClasses.h"
#include "core/results/StandardTables.h"

#include <algorithm>

namespace norvak {

namespace {

// Text ids of the results windows' own texts.
constexpr int kRequirementsCaption = 5600;
constexpr int kComputedLabel = 5601;
constexpr int kNoClass = 5609;
constexpr int kNoEnClass = 6479;

std::string valueText(const Requirement& q, int language)
{
    return q.value ? FigureText(*q.value, q.decimals, language, RequirementUnit(q.figure)) : std::string("-");
}

void appendSection(std::string& out, const std::string& title, const TextTable& table)
{
    if (!out.empty()) {
        out += '\n';
    }
    out += title + '\n' + ToTsv(table);
}

} // namespace

QualityParameters::QualityParameters(const TEstudio& study, int kind, RoadClassification tables, int language,
                                     bool calculated)
    : study_(study), tables_(std::move(tables)), language_(language), area_(kind == kStudyArea),
      calculated_(calculated)
{
    for (int slot = 0; slot < kMaxZones; ++slot) {
        const TZona& z = study_.zonas.zonas[static_cast<size_t>(slot)];
        if (z.hasOutline() && z.calculate) {
            zonePages_.push_back(slot);
        }
    }
    if (!zonePages_.empty()) {
        chooseZone(zonePages_.front());
    }
}

CalcMethod QualityParameters::method() const
{
    return ResultsMethod(study_, area_);
}

std::string QualityParameters::methodLine() const
{
    return MethodLine(method(), language_);
}

CalcMethod QualityParameters::classesMethod() const
{
    return area_ ? study_.method : JudgedMethod(study_);
}

const std::string& QualityParameters::classText(const TZona& zone) const
{
    return JudgedClassText(zone.requirements, classesMethod());
}

bool QualityParameters::standardFigures() const
{
    return !area_ && study_.en13201.computed;
}

std::string QualityParameters::globalCaption() const
{
    return GlobalCaption(study_, language_);
}

bool QualityParameters::showsEnergy() const
{
    return true;
}

const TZona* QualityParameters::chosenZone() const
{
    return zone_ >= 0 ? &study_.zonas.zonas[static_cast<size_t>(zone_)] : nullptr;
}

void QualityParameters::chooseZone(int slot)
{
    if (std::find(zonePages_.begin(), zonePages_.end(), slot) == zonePages_.end()) {
        return;
    }
    zone_ = slot;
    const std::vector<int> lanes = lanePages();
    lane_ = lanes.empty() ? -1 : lanes.front();
}

std::string QualityParameters::zoneCaption(int slot) const
{
    return slot >= 0 && slot < kMaxZones ? study_.zonas.zonas[static_cast<size_t>(slot)].name : std::string();
}

bool QualityParameters::showsLanes() const
{
    const TZona* z = chosenZone();
    return !area_ && z != nullptr && z->laneCount > 0;
}

std::vector<int> QualityParameters::lanePages() const
{
    std::vector<int> pages;
    if (!showsLanes() || standardFigures()) {
        return pages;
    }
    const TZona& z = *chosenZone();
    for (int k = 0; k < std::min(z.laneCount, kMaxLanes); ++k) {
        if (!z.lanes[static_cast<size_t>(k)].outline.empty()) {
            pages.push_back(k);
        }
    }
    return pages;
}

void QualityParameters::chooseLane(int index)
{
    const std::vector<int> pages = lanePages();
    if (std::find(pages.begin(), pages.end(), index) != pages.end()) {
        lane_ = index;
    }
}

std::string QualityParameters::laneCaption(int index) const
{
    return TextOf(559, language_) + " " + std::to_string(index + 1);
}

TextTable QualityParameters::globalTable() const
{
    return GlobalTable(study_.zonas, area_, language_);
}

TextTable QualityParameters::energyTable() const
{
    return EnergyTable(study_.zonas.eficiencia, language_);
}

const En13201ZoneFigures* QualityParameters::chosenStandardFigures() const
{
    return standardFigures() && zone_ >= 0 ? &study_.en13201.zones[static_cast<size_t>(zone_)] : nullptr;
}

TextTable QualityParameters::zoneTable() const
{
    const TZona* z = chosenZone();
    if (const En13201ZoneFigures* f = chosenStandardFigures()) {
        return En13201ZoneTable(*f, language_);
    }
    return z ? ZoneTable(*z, area_, language_) : TextTable();
}

TextTable QualityParameters::laneTable() const
{
    if (const En13201ZoneFigures* f = chosenStandardFigures()) {
        return showsLanes() ? En13201LaneTable(*f, language_) : TextTable();
    }
    const TZona* z = chosenZone();
    if (z == nullptr || lane_ < 0) {
        return {};
    }
    return LaneTable(z->lanes[static_cast<size_t>(lane_)], language_);
}

TextTable QualityParameters::glareTable() const
{
    const En13201ZoneFigures* f = chosenStandardFigures();
    if (f == nullptr) {
        return GlareTable(glare());
    }
    if (f->laneCount == 0) {
        return {};
    }
    // Short captions: the box stands beside the requirements; the observer's place
    // goes with the field line.
    const TextTable edges = En13201EdgeTable(*f, language_);
    return {{"TI", FigureText(f->ti, 1, language_, " %")},
            {"L velo", FigureText(f->lv, 3, language_, " cd/m²")},
            {"EIR", edges[0][1]},
            edges[1],
            edges[2]};
}

std::string QualityParameters::fieldLine() const
{
    const En13201ZoneFigures* f = chosenStandardFigures();
    if (f == nullptr) {
        return {};
    }
    std::string line = FieldText(*f, language_);
    if (const std::string row = ReferenceRowText(*f, language_); !row.empty()) {
        line += '\n' + row;
    }
    if (f->laneCount > 0) {
        const TextTable edges = En13201EdgeTable(*f, language_);
        line += '\n' + edges.back()[0] + Colon(language_) + edges.back()[1];
    }
    return line;
}

bool QualityParameters::showsIndicators() const
{
    return !area_ && study_.indicators.computed;
}

std::string QualityParameters::indicatorsCaption() const
{
    return IndicatorsCaption(study_.indicators, language_);
}

TextTable QualityParameters::indicatorsTable() const
{
    if (!showsIndicators()) {
        return {};
    }
    // The conventions of the method follow the indicators, so that the figures can be
    // compared with another program's.
    TextTable rows = IndicatorsTable(study_.indicators, language_);
    const TextTable conventions = ConventionsTable(study_, language_);
    rows.insert(rows.end(), conventions.begin(), conventions.end());
    return rows;
}

TextTable QualityParameters::indicatorAreasTable() const
{
    return showsIndicators() ? IndicatorAreasTable(study_, language_) : TextTable();
}

GlareTexts QualityParameters::glare() const
{
    const TZona* z = chosenZone();
    return z ? GlareOf(*z, language_) : GlareTexts{"-", "-", "-", "-"};
}

std::vector<Requirement> QualityParameters::compliance(int slot) const
{
    if (slot < 0 || slot >= kMaxZones) {
        return {};
    }
    return area_ ? ZoneCompliance(study_.zonas.zonas[static_cast<size_t>(slot)], calculated_, nullptr, study_.method)
                 : StudyZoneCompliance(study_, slot, calculated_);
}

bool QualityParameters::judged(int slot) const
{
    return !compliance(slot).empty();
}

Verdict QualityParameters::verdict(int slot) const
{
    return Overall(compliance(slot));
}

std::vector<RequirementLine> QualityParameters::requirementLines() const
{
    std::vector<RequirementLine> lines;
    const TZona* z = chosenZone();
    if (z == nullptr || classText(*z).empty()) {
        return lines;
    }
    const std::vector<Requirement> verdicts = compliance(zone_);
    ClassTable shownTable = ClassTable::None;
    for (const std::string& part : SplitClasses(classText(*z))) {
        const RequirementRow row = RequirementRowFor(tables_, part, language_);
        if (row.table != ClassTable::None && row.table != shownTable) {
            std::vector<std::string> headings = RequirementHeadings(row.table, language_);
            // The EN method answers the surround ratio column with the edge illuminance ratio.
            if (row.table == ClassTable::ME && standardFigures() && headings.size() > 5) {
                headings[5] = "EIR";
            }
            lines.push_back({RequirementLine::Kind::Heading, std::move(headings), {}, {}});
            shownTable = row.table;
        }
        // A class the tables do not list keeps its name, so the user sees which one.
        lines.push_back({RequirementLine::Kind::Class, row.cells.empty() ? std::vector{part} : row.cells, {}, {}});

        RequirementLine computed{RequirementLine::Kind::Computed, {}, {}, {}};
        const size_t width = std::max<size_t>(lines.back().cells.size(), 1);
        computed.cells.assign(width, "");
        computed.verdicts.assign(width, Verdict::NotComputed);
        computed.judged.assign(width, false);
        computed.cells[0] = TextOf(kComputedLabel, language_);
        bool any = false;
        for (const Requirement& q : verdicts) {
            const auto column = static_cast<size_t>(q.column);
            if (q.className != part || column >= width) {
                continue;
            }
            computed.cells[column] = valueText(q, language_);
            computed.verdicts[column] = q.verdict;
            computed.judged[column] = true;
            any = true;
        }
        if (any) {
            lines.push_back(std::move(computed));
        }
    }
    return lines;
}

std::string QualityParameters::verdictLine() const
{
    const TZona* z = chosenZone();
    if (z == nullptr) {
        return {};
    }
    if (classText(*z).empty()) {
        // Under the EN method a zone with only a classic class has none to be judged by.
        const bool classicOnly = classesMethod() == CalcMethod::En13201 && !z->requirements.lightingClass.empty();
        return TextOf(classicOnly ? kNoEnClass : kNoClass, language_);
    }
    const std::vector<Requirement> verdicts = compliance(zone_);
    std::vector<std::string> classes;
    for (const Requirement& q : verdicts) {
        if (std::find(classes.begin(), classes.end(), q.className) == classes.end()) {
            classes.push_back(q.className);
        }
    }
    std::string line;
    for (const std::string& cls : classes) {
        std::vector<Requirement> own;
        std::copy_if(verdicts.begin(), verdicts.end(), std::back_inserter(own),
                     [&](const Requirement& q) { return q.className == cls; });
        const Verdict v = Overall(own);
        line += (line.empty() ? "" : "; ") + std::string(VerdictMark(v)) + " " + cls + ": " +
                VerdictText(v, language_);
    }
    return line;
}

std::string QualityParameters::tsv() const
{
    std::string out = methodLine() + '\n';
    appendSection(out, globalCaption(), globalTable());
    if (showsEnergy()) {
        appendSection(out, TextOf(565, language_), energyTable());
    }
    if (showsIndicators()) {
        appendSection(out, indicatorsCaption(), indicatorsTable());
        out += ToTsv(indicatorAreasTable());
    }
    const TZona* z = chosenZone();
    if (z == nullptr) {
        return out;
    }
    appendSection(out, TextOf(563, language_) + '\t' + z->name, zoneTable());
    if (const std::string field = fieldLine(); !field.empty()) {
        out += field + '\n';
    }
    if (showsLanes()) {
        if (standardFigures()) {
            appendSection(out, CaptionOf(LanguageBase(language_) + 559), laneTable());
        } else if (lane_ >= 0) {
            appendSection(out, laneCaption(lane_), laneTable());
        }
        appendSection(out, TextOf(561, language_), glareTable());
    }
    TextTable requirements;
    for (const RequirementLine& line : requirementLines()) {
        std::vector<std::string> cells = line.cells;
        for (size_t c = 0; c < line.judged.size(); ++c) {
            if (line.judged[c]) {
                cells[c] += std::string(" ") + VerdictMark(line.verdicts[c]);
            }
        }
        requirements.push_back(std::move(cells));
    }
    if (const std::string verdicts = verdictLine(); !verdicts.empty()) {
        requirements.push_back({verdicts});
    }
    appendSection(out, TextOf(kRequirementsCaption, language_), requirements);
    return out;
}

} // namespace norvak
