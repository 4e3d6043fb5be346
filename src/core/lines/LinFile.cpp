#include "core/lines/LinFile.h"

#include "core/app/AtomicFile.h"
#include "core/app/Control.h"
#include "core/app/IniFile.h"
#include "core/app/Numbers.h"
#include "core/lines/LineTexts.h"

#include <algorithm>
#include <fmt/format.h>

namespace norvak {

namespace {

constexpr const char* kGeneral = "General";
// Drawing coordinates beyond this are no drawing of ours (and would overflow).
constexpr long long kMaxPixel = 1000000;

// A real number of the file: `def` when the key is missing, false when its value is not
// a number or lies outside lo..hi (the file is then not one of ours: a length of "nan"
// must not become 0 m, nor one of 1e308 a drop of three hundred digits).
bool readReal(const IniFile& ini, const std::string& section, const char* key, double def, double lo,
              double hi, double& out)
{
    if (!ini.hasKey(section, key)) {
        out = def;
        return true;
    }
    double v = 0;
    if (!TryParseDouble(ini.readString(section, key, ""), v) || v < lo || v > hi) {
        return false;
    }
    out = v;
    return true;
}

std::string branchSection(int b)
{
    return fmt::format("Ramal{}", b);
}

std::string elementSection(int b, int j)
{
    return fmt::format("Ramal{}-Tramo{}", b, j);
}

std::string positionKey(int j)
{
    return fmt::format("T{}", j);
}

void writeElement(IniFile& ini, const std::string& section, const TTramo& t)
{
    const std::pair<const char*, int> before[] = {
        {"Posx", t.Posx},     {"Posy", t.Posy},   {"PosCenx", t.PosCenx}, {"PosCeny", t.PosCeny},
        {"Numero", t.Numero}, {"Padre", t.Padre}, {"Tipo", t.Tipo},       {"Dir", t.Dir},
        {"D", t.D},           {"L", t.L},
    };
    for (const auto& [key, value] : before) {
        ini.writeInteger(section, key, value);
    }
    ini.writeFloat(section, "Longitud", t.Longitud);
    ini.writeFloat(section, "Potencia", t.Potencia);
    ini.writeFloat(section, "Seccion", t.Seccion);
    ini.writeInteger(section, "NHijos", t.NHijos);
    for (int c = 0; c < 3; ++c) {
        ini.writeInteger(section, fmt::format("Hijo{}", c), t.Hijo[c]);
    }
}

} // namespace

bool LinFile::write(Linaux& circuit, const std::string& path, std::string* message)
{
    circuit.buildBranches();
    const LineParams& p = circuit.Params;
    IniFile ini;
    ini.writeString(kGeneral, "MaxcaidaV", FormatFixed(p.MaxcaidaV, 2));
    ini.writeBool(kGeneral, "LSub", p.LSub);
    ini.writeBool(kGeneral, "CalcSecAut", p.CalcSecAut);
    // The pending element is always the last one.
    ini.writeInteger(kGeneral, "NT", circuit.NT() - (circuit.hasPending() ? 1 : 0));
    ini.writeString(kGeneral, "Tension", p.Tension);
    ini.writeBool(kGeneral, "Trifasico", p.Trifasico);
    ini.writeBool(kGeneral, "Cable", p.Cable);
    ini.writeBool(kGeneral, "Lamp", p.Lamp);
    ini.writeString(kGeneral, "Cuadro", circuit.Cuadro.name);
    ini.writeString(kGeneral, "CosFi", p.CosFi);
    ini.writeInteger(kGeneral, "Dimensionado", static_cast<int>(p.Sizing));
    ini.writeInteger(kGeneral, "NRamales", circuit.NRamales());
    for (int b = 0; b < circuit.NRamales(); ++b) {
        const TRamal& r = circuit.ramal(b);
        const std::string section = branchSection(b);
        ini.writeString(section, "Circuito", r.Circuito);
        ini.writeInteger(section, "NTramos", r.NTramos);
        for (int j = 0; j < r.NTramos; ++j) {
            ini.writeInteger(section, positionKey(j), r.T[j]);
        }
        for (int j = 0; j < r.NTramos; ++j) {
            writeElement(ini, elementSection(b, j), circuit.tramo(r.T[j]));
        }
    }
    std::string error;
    if (!ini.save(path, &error)) {
        if (message) {
            *message = TextOf(LineText::kCannotOpenFile) + path + "\n" + error;
        }
        return false;
    }
    return true;
}

bool LinFile::read(Linaux& circuit, const std::string& path, std::string* message)
{
    // A circuit of 200 sections takes a few tens of kilobytes.
    constexpr std::uintmax_t kMaxCircuitFileBytes = 16 << 20;
    std::string bytes;
    std::string error;
    if (!readInputFile(path, kMaxCircuitFileBytes, bytes, error)) {
        circuit.reset();
        if (message) {
            *message = TextOf(LineText::kCannotOpenFile) + path + "\n" + error;
        }
        return false;
    }
    return parse(circuit, bytes, path, message);
}

bool LinFile::parse(Linaux& circuit, std::string_view bytes, const std::string& fileName,
                    std::string* message)
{
    IniFile ini;
    ini.parse(bytes);
    Linaux loaded;
    loaded.Cuadro = circuit.Cuadro;
    const Place fault = fill(loaded, ini);
    if (!fault.section.empty()) {
        circuit.reset();
        if (message) {
            *message = fmt::format("{}\n{}: [{}] {}",
                                   TextOf(fault.reason != 0 ? fault.reason : LineText::kNotOurFile), fileName,
                                   fault.section, fault.key);
        }
        return false;
    }
    circuit = std::move(loaded);
    return true;
}

LinFile::Place LinFile::fill(Linaux& c, const IniFile& ini)
{
    if (!ini.hasSection(kGeneral)) {
        return {kGeneral, ""};
    }
    LineParams& p = c.Params;
    double drop = 0;
    if (!readReal(ini, kGeneral, "MaxcaidaV", 0.03, -1e6, 1e6, drop)) {
        return {kGeneral, "MaxcaidaV"};
    }
    p.MaxcaidaV = drop > 0 ? drop : 0.03;
    p.LSub = ini.readBool(kGeneral, "LSub", true);
    p.CalcSecAut = ini.readBool(kGeneral, "CalcSecAut", true);
    const long long nt = ini.readInteger(kGeneral, "NT", 0);
    if (nt > Linaux::kMaxTramos) {
        return {kGeneral, "NT", LineText::kTooManyElements};
    }
    if (nt < 0) {
        return {kGeneral, "NT"};
    }
    p.Tension = ini.readString(kGeneral, "Tension", "400");
    p.Trifasico = ini.readBool(kGeneral, "Trifasico", true);
    p.Cable = ini.readBool(kGeneral, "Cable", true);
    p.Lamp = ini.readBool(kGeneral, "Lamp", true);
    c.Cuadro.name = ini.readString(kGeneral, "Cuadro", "");
    p.CosFi = ini.readString(kGeneral, "CosFi", "0.90");
    // Files written before the sizing mode was stored choose the least copper.
    p.Sizing = ini.readInteger(kGeneral, "Dimensionado", 1) == 0 ? LineSizing::EqualShare
                                                                 : LineSizing::LeastCopper;
    const long long nRamales = ini.readInteger(kGeneral, "NRamales", 0);
    if (nRamales > Linaux::kMaxRamales) {
        return {kGeneral, "NRamales", LineText::kTooManyElements};
    }
    if (nRamales < 0) {
        return {kGeneral, "NRamales"};
    }
    c.nt_ = static_cast<int>(nt);

    // The section each element was first read from, for messages; empty: not read.
    std::vector<std::string> readFrom(nt);
    std::vector<TRamal> branches(nRamales);
    for (int b = 0; b < nRamales; ++b) {
        const std::string section = branchSection(b);
        TRamal& r = branches[b];
        r.Circuito = ini.readString(section, "Circuito", "");
        const long long n = ini.readInteger(section, "NTramos", 0);
        if (n > TRamal::kMaxPositions) {
            return {section, "NTramos", LineText::kBranchTooLongInFile};
        }
        if (n < 1) {
            return {section, "NTramos"};
        }
        r.NTramos = static_cast<int>(n);
        for (int j = 0; j < r.NTramos; ++j) {
            const long long t = ini.readInteger(section, positionKey(j), 0);
            if (t < 0 || t >= nt) {
                return {section, positionKey(j)};
            }
            r.T[j] = static_cast<int>(t);
        }
        for (int j = 0; j < r.NTramos; ++j) {
            const std::string es = elementSection(b, j);
            if (Place bad = readElement(c, ini, es, r.T[j]); !bad.section.empty()) {
                return bad;
            }
            if (readFrom[r.T[j]].empty()) {
                readFrom[r.T[j]] = es;
            }
        }
    }
    for (int i = 0; i < nt; ++i) {
        if (readFrom[i].empty()) {
            return {kGeneral, "NT"}; // more elements than the branches hold
        }
    }
    if (Place bad = checkTree(c, readFrom); !bad.section.empty()) {
        return bad;
    }
    // Every branch must be the path from a line end to the root, one per line end.
    std::vector<bool> endSeen(nt, false);
    for (int b = 0; b < nRamales; ++b) {
        const TRamal& r = branches[b];
        const std::string section = branchSection(b);
        if (!c.tramos_[r.T[0]].isLeaf() || endSeen[r.T[0]]) {
            return {section, positionKey(0)};
        }
        endSeen[r.T[0]] = true;
        for (int j = 0; j + 1 < r.NTramos; ++j) {
            if (c.tramos_[r.T[j]].Padre != r.T[j + 1]) {
                return {section, positionKey(j + 1)};
            }
        }
        if (r.T[r.NTramos - 1] != 0) {
            return {section, positionKey(r.NTramos - 1)};
        }
    }

    c.buildBranches();
    // The rebuilt table lists the line ends in index order; names follow their ends.
    for (int b = 0; b < c.nRamales_; ++b) {
        for (const TRamal& r : branches) {
            if (r.T[0] == c.ramales_[b].T[0]) {
                c.ramales_[b].Circuito = r.Circuito;
            }
        }
    }
    for (int i = 0; i < nt; ++i) {
        c.tramos_[i].derivePosCen();
    }
    return {};
}

LinFile::Place LinFile::readElement(Linaux& c, const IniFile& ini, const std::string& section, int index)
{
    TTramo& t = c.tramos_[index];
    const int nt = c.nt_;
    const struct
    {
        const char* key;
        int* field;
        long long lowest;
        long long highest;
    } integers[] = {
        {"Posx", &t.Posx, -kMaxPixel, kMaxPixel},
        {"Posy", &t.Posy, -kMaxPixel, kMaxPixel},
        {"PosCenx", &t.PosCenx, -kMaxPixel, kMaxPixel},
        {"PosCeny", &t.PosCeny, -kMaxPixel, kMaxPixel},
        {"Padre", &t.Padre, TTramo::kRootParent, nt - 1},
        {"Tipo", &t.Tipo, TTramo::kLightPoint, TTramo::kBox},
        {"Dir", &t.Dir, kDirRight, kDirDown},
        {"D", &t.D, -kMaxPixel, kMaxPixel},
        {"L", &t.L, -kMaxPixel, kMaxPixel},
        {"NHijos", &t.NHijos, 0, Linaux::kMaxChildrenOfBox},
        {"Hijo0", &t.Hijo[0], -1, Linaux::kMaxTramos - 1},
        {"Hijo1", &t.Hijo[1], -1, Linaux::kMaxTramos - 1},
        {"Hijo2", &t.Hijo[2], -1, Linaux::kMaxTramos - 1},
    };
    for (const auto& f : integers) {
        const long long v = ini.readInteger(section, f.key, 0);
        if (v < f.lowest || v > f.highest) {
            return {section, f.key};
        }
        *f.field = static_cast<int>(v);
    }
    t.Numero = index; // the own index: nothing to trust in the file
    // No circuit section is longer than 100 km, feeds more than 10 MW or has a cable
    // thicker than 10 000 mm².
    const struct
    {
        const char* key;
        double* field;
        double highest;
    } reals[] = {
        {"Longitud", &t.Longitud, 1e5}, {"Potencia", &t.Potencia, 1e7}, {"Seccion", &t.Seccion, 1e4}};
    for (const auto& f : reals) {
        if (!readReal(ini, section, f.key, 0, 0, f.highest, *f.field)) {
            return {section, f.key};
        }
    }
    return {};
}

LinFile::Place LinFile::checkTree(const Linaux& c, const std::vector<std::string>& readFrom)
{
    const int nt = c.nt_;
    for (int i = 0; i < nt; ++i) {
        const TTramo& t = c.tramos_[i];
        const std::string& section = readFrom[i];
        // Element 0 is the root; every other element hangs from an earlier one.
        if (i == 0 ? t.Padre != TTramo::kRootParent : (t.Padre < 0 || t.Padre >= i)) {
            return {section, "Padre"};
        }
        const int most = t.Tipo == TTramo::kBox ? Linaux::kMaxChildrenOfBox : 1;
        // Only a light point may count one child while listing none (the root as created).
        const int mostWithoutChild = t.Tipo == TTramo::kLightPoint ? 1 : 0;
        if (t.NHijos > most || (t.Hijo[0] == -1 && t.NHijos > mostWithoutChild)) {
            return {section, "NHijos"};
        }
        for (int k = 0; k < t.childCount(); ++k) {
            const int h = t.Hijo[k];
            if (h <= i || h >= nt || c.tramos_[h].Padre != i) {
                return {section, fmt::format("Hijo{}", k)};
            }
        }
        if (i > 0) {
            const TTramo& parent = c.tramos_[t.Padre];
            const auto listed = std::count(parent.Hijo.begin(), parent.Hijo.begin() + parent.childCount(), i);
            if (listed != 1) {
                return {section, "Padre"};
            }
        }
    }
    return {};
}

} // namespace norvak
