#include "core/requirements/RoadClassification.h"

#include "core/app/IniFile.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace norvak {

namespace {

constexpr std::array<std::string_view, 6> kSituationSections = {
    "VIA TIPO A", "VIA TIPO B", "VIA TIPO C", "VIA TIPO D", "VIA TIPO E", "VIA TIPO SIN DEFINIR"};

struct Reader
{
    const IniFile& file;
    std::string_view section;

    std::string text(const std::string& key) const { return file.readString(section, key, ""); }
    double number(const std::string& key) const { return file.readFloat(section, key, 0); }
    size_t count(const std::string& key) const { return ReadCount(file, section, key); }
};

std::vector<Situation> readSituations(const IniFile& file, std::string_view section)
{
    const Reader r{file, section};
    std::vector<Situation> out(r.count("NS"));
    for (size_t s = 0; s < out.size(); ++s) {
        const std::string n = std::to_string(s);
        Situation& sit = out[s];
        sit.code = r.text("Situacion" + n);
        sit.description = r.text("DescVia" + n);
        sit.valueCaption = r.text("Valor" + n);
        sit.ranges.resize(r.count("NClases" + n));
        for (size_t k = 0; k < sit.ranges.size(); ++k) {
            const std::string nk = n + std::to_string(k);
            sit.ranges[k] = {r.text("IMD" + nk + "min"), r.text("IMD" + nk + "max"), r.text("Clase" + nk)};
        }
    }
    return out;
}

// Reads "NClases" entries of a class table, each filled by `fill` from its index text.
template <typename T, typename Fill>
std::vector<T> readClasses(const IniFile& file, std::string_view section, Fill fill)
{
    const Reader r{file, section};
    std::vector<T> out(r.count("NClases"));
    for (size_t i = 0; i < out.size(); ++i) {
        const std::string n = std::to_string(i);
        out[i].name = r.text("Clase" + n);
        fill(r, n, out[i]);
    }
    return out;
}

} // namespace

size_t ReadCount(const IniFile& file, std::string_view section, std::string_view key)
{
    const long long n = file.readInteger(section, key, 0);
    return static_cast<size_t>(
        std::clamp<long long>(n, 0, static_cast<long long>(file.keys(section).size())));
}

std::string SituationSectionFor(int index)
{
    return index >= 0 && index < static_cast<int>(kSituationSections.size())
               ? std::string(kSituationSections[static_cast<size_t>(index)])
               : std::string();
}

RoadClassification ReadRoadClassification(const IniFile& file)
{
    RoadClassification c;
    const Reader roads{file, "CLASIFICACIÓN VIA"};
    c.roadTypes.resize(roads.count("NTipoVia"));
    for (size_t i = 0; i < c.roadTypes.size(); ++i) {
        const std::string n = std::to_string(i);
        RoadType& t = c.roadTypes[i];
        t.code = roads.text("TipoVia" + n);
        t.description = roads.text("DescVia" + n);
        t.vmin = roads.number("Vmin" + n);
        t.vmax = roads.number("Vmax" + n);
        if (const std::string section = SituationSectionFor(static_cast<int>(i)); !section.empty()) {
            t.situations = readSituations(file, section);
        }
    }
    c.me = readClasses<MEClass>(file, "CLASE ALUMBRADO ME",
                                [](const Reader& r, const std::string& n, MEClass& e) {
                                    e.lm = r.number("LM" + n);
                                    e.ug = r.number("UG" + n);
                                    e.ul = r.number("UL" + n);
                                    e.ti = r.number("TI" + n);
                                    e.sr = r.number("SR" + n);
                                });
    c.s =
        readClasses<SClass>(file, "CLASE ALUMBRADO S", [](const Reader& r, const std::string& n, SClass& e) {
            e.emed = r.number("EMED" + n);
            e.emin = r.number("EMIN" + n);
        });
    c.ce = readClasses<CEClass>(file, "CLASE ALUMBRADO CE",
                                [](const Reader& r, const std::string& n, CEClass& e) {
                                    e.em = r.number("EM" + n);
                                    e.ug = r.number("UG" + n);
                                });
    c.glare = readClasses<GlareClass>(file, "CLASE DESLUMBRAMIENTO G",
                                      [](const Reader& r, const std::string& n, GlareClass& e) {
                                          e.i7080 = r.number("I7080" + n);
                                          e.i8090 = r.number("I8090" + n);
                                          e.i90 = r.number("I90" + n);
                                      });
    c.pollution = readClasses<PollutionZone>(
        file, "CONTAMINACION LUMINICA",
        [](const Reader& r, const std::string& n, PollutionZone& e) { e.fhs = r.number("FHS" + n); });
    return c;
}

void ReadEnClasses(const IniFile& file, RoadClassification& out)
{
    out.en.clear();
    const auto append = [&](std::string_view section, char family, auto fill) {
        const Reader r{file, section};
        const size_t n = r.count("NClases");
        for (size_t i = 0; i < n; ++i) {
            const std::string k = std::to_string(i);
            EnClass c;
            c.name = r.text("Clase" + k);
            c.values.family = family;
            fill(r, k, c.values);
            out.en.push_back(std::move(c));
        }
    };
    append("CLASE ALUMBRADO M", 'M', [](const Reader& r, const std::string& k, EnClassValues& v) {
        v.lav = r.number("LM" + k);
        v.uo = r.number("UO" + k);
        v.ul = r.number("UL" + k);
        v.fti = r.number("FTI" + k);
        v.rei = r.number("REI" + k);
    });
    append("CLASE ALUMBRADO C", 'C', [](const Reader& r, const std::string& k, EnClassValues& v) {
        v.eav = r.number("EM" + k);
        v.uo = r.number("UO" + k);
    });
    append("CLASE ALUMBRADO P", 'P', [](const Reader& r, const std::string& k, EnClassValues& v) {
        v.eav = r.number("EM" + k);
        v.emin = r.number("EMIN" + k);
    });
    out.enSource = file.readString("FUENTE", "Texto", "");
}

bool ReadClassificationTables(const std::string& programDir, RoadClassification& out, std::string* error)
{
    bool ok = ReadRoadClassification(programDir + "EFICIENCIA.INI", out, error);
    IniFile en;
    std::string enError;
    if (!en.load(programDir + "EN13201-2.INI", &enError)) {
        if (ok && error != nullptr) {
            *error = enError;
        }
        ok = false;
    }
    ReadEnClasses(en, out);
    return ok;
}

bool ReadRoadClassification(const std::string& path, RoadClassification& out, std::string* error)
{
    IniFile file;
    const bool ok = file.load(path, error);
    out = ReadRoadClassification(file);
    return ok;
}

} // namespace norvak
