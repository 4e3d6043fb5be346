#include "core/results/MethodConventions.h"

#include "core/app/Control.h"

#include <fmt/format.h>

namespace norvak {

namespace {

constexpr int kTextCaption = 6300;
constexpr int kTextGlare = 6301;
constexpr int kTextGlareMoved = 6302;
constexpr int kTextLuminaires = 6303;
constexpr int kTextLuminairesField = 6304;
constexpr int kTextAreas = 6305;
constexpr int kTextAreasClassed = 6306;
constexpr int kTextAreasAll = 6307;

struct Convention
{
    int label;
    int text;
    const char* key;
    const char* value;
};

std::vector<Convention> conventionsOf(const TEstudio& study)
{
    std::vector<Convention> out;
    if (study.en13201.computed) {
        out.push_back({kTextGlare, kTextGlareMoved, "glare_observer", "each lane, moved through the field"});
        out.push_back({kTextLuminaires, kTextLuminairesField, "luminaires", "within 5 H of the field"});
    }
    if (study.indicators.computed) {
        const bool classed = study.indicators.classedAreas;
        out.push_back({kTextAreas, classed ? kTextAreasClassed : kTextAreasAll, "energy_areas",
                       classed ? "zones with a lighting class" : "every calculated zone"});
    }
    return out;
}

} // namespace

std::string ConventionsCaption(int language)
{
    return TextOf(kTextCaption, language);
}

TextTable ConventionsTable(const TEstudio& study, int language)
{
    TextTable rows;
    for (const Convention& c : conventionsOf(study)) {
        rows.push_back({TextOf(c.label, language), TextOf(c.text, language)});
    }
    return rows;
}

std::string ConventionsJson(const TEstudio& study)
{
    std::string out;
    for (const Convention& c : conventionsOf(study)) {
        out += fmt::format(R"({}"{}": "{}")", out.empty() ? "" : ", ", c.key, c.value);
    }
    return out.empty() ? "null" : "{" + out + "}";
}

} // namespace norvak
