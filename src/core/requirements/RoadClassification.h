// The road classification and lighting-class tables of "EFICIENCIA.INI": road types by
// speed, their project situations with the traffic or use value ranges that give a
// lighting class, and the ME, S, CE, glare and light-pollution class tables.
//
// Every entry the file lists is held (the counts are not capped). A missing section or
// count gives an empty list, a missing text is empty, a missing or unreadable number
// is 0. A glare limit of 0 is a limit of 0 cd/klm like any other.
#pragma once

#include "core/model/Zona.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace norvak {

class IniFile;

// One value range of a situation: its bounds as written (numbers or words such as
// "Alto") and the lighting class it gives, possibly several joined by "/".
struct ValueRange
{
    std::string min;
    std::string max;
    std::string lightingClass;
};

struct Situation
{
    std::string code;         // "Situacion"s
    std::string description;  // "DescVia"s
    std::string valueCaption; // "Valor"s, caption of the value selector
    std::vector<ValueRange> ranges;
};

struct RoadType
{
    std::string code;        // "TipoVia"i; its first letter is the road type, "-" none
    std::string description; // "DescVia"i
    double vmin = 0;         // km/h, 0 = no lower bound shown
    double vmax = 0;         // km/h, 0 = no upper bound shown
    // From section "VIA TIPO A".."VIA TIPO E" for items 0..4, "VIA TIPO SIN DEFINIR"
    // for item 5; later items have none.
    std::vector<Situation> situations;
};

struct MEClass
{
    std::string name;
    double lm = 0; // average luminance, cd/m2
    double ug = 0; // overall uniformity U0
    double ul = 0; // longitudinal uniformity
    double ti = 0; // threshold increment, %
    double sr = 0; // surround ratio
};

struct SClass
{
    std::string name;
    double emed = 0; // average illuminance, lux
    double emin = 0; // minimum illuminance, lux
};

struct CEClass
{
    std::string name;
    double em = 0; // average illuminance, lux
    double ug = 0; // overall uniformity U0
};

// Intensity limits in cd/klm at 70-80, 80-90 and beyond 90 degrees.
struct GlareClass
{
    std::string name;
    double i7080 = 0;
    double i8090 = 0;
    double i90 = 0;
};

struct PollutionZone
{
    std::string name;
    double fhs = 0; // upward light limit, %
};

// An EN 13201-2:2015 class and its required values (0 where it sets none).
struct EnClass
{
    std::string name;
    EnClassValues values;
};

struct RoadClassification
{
    std::vector<RoadType> roadTypes;
    std::vector<MEClass> me;
    std::vector<SClass> s;
    std::vector<CEClass> ce;
    std::vector<GlareClass> glare;
    std::vector<PollutionZone> pollution;
    // The EN 13201-2:2015 classes, M then C then P, from their own file, and the line
    // naming where their values come from.
    std::vector<EnClass> en;
    std::string enSource;
};

// A count key of these tables ("NClases", "NItems", ...): 0 when missing, never negative
// and never more than the section has keys, so a mistyped count cannot make a reader
// run away.
size_t ReadCount(const IniFile& file, std::string_view section, std::string_view key);

// Section of the situations of road-type item `index` ("" beyond item 5).
std::string SituationSectionFor(int index);

RoadClassification ReadRoadClassification(const IniFile& file);

// The EN 13201-2:2015 class tables of a file ("CLASE ALUMBRADO M", "C" and "P", and the
// source line of "FUENTE") into `out.en` and `out.enSource`.
void ReadEnClasses(const IniFile& file, RoadClassification& out);

// The files of the classification in the program directory `programDir` (ending in a
// separator): "EFICIENCIA.INI" and "EN13201-2.INI". Missing files give empty tables
// and true; an unreadable one false and the reason.
bool ReadClassificationTables(const std::string& programDir, RoadClassification& out,
                              std::string* error = nullptr);

// Reads the file at `path`; a missing file gives empty tables and true, an unreadable
// one empty tables, false and the reason.
bool ReadRoadClassification(const std::string& path, RoadClassification& out, std::string* error = nullptr);

} // namespace norvak
