#include "core/lines/Mainlineas.h"

#include "core/app/Control.h"
#include "core/app/Numbers.h"
#include "core/lines/LineTexts.h"

#include <algorithm>
#include <cmath>

namespace norvak {

namespace {

constexpr double kSqrt3 = 1.7320508075688772;
constexpr double kDefaultVoltage = 380;
constexpr double kSmallestCosFi = 0.01;
constexpr double kRefreshCosFi = 0.90;

constexpr double kOverhead[] = {2.5, 4, 6, 10, 16, 20, 25, 30, 35, 50};
constexpr double kUndergroundCopper[] = {6, 10, 16, 25, 35, 50, 60, 70};
constexpr double kUndergroundAluminium[] = {16, 25, 35, 50, 60, 70};

// The value of a field; a text that is not a number counts as 0.
double fieldValue(const std::string& text)
{
    double v = 0;
    return TryParseDouble(text, v) ? v : 0;
}

std::string display(double value, int decimals)
{
    return FormatNumber(value, decimals, InterfaceLanguage());
}

} // namespace

std::span<const double> standardSections(bool underground, bool copper)
{
    if (!underground) {
        return kOverhead;
    }
    return copper ? std::span<const double>(kUndergroundCopper)
                  : std::span<const double>(kUndergroundAluminium);
}

double Mainlineas::Supply::current(double power, double previousDrop) const
{
    return f * power / ((threePhase ? kSqrt3 : 1.0) * cosFi * (U - previousDrop));
}

Mainlineas::Mainlineas(Linaux& circuit) : circuit_(circuit), rows_(1) {}

Mainlineas::Supply Mainlineas::supply(bool capCosFi) const
{
    const LineParams& p = circuit_.Params;
    Supply s{};
    s.U = fieldValue(p.Tension);
    if (s.U == 0) {
        s.U = kDefaultVoltage;
    }
    s.cosFi = fieldValue(p.CosFi);
    if (s.cosFi == 0) {
        s.cosFi = kSmallestCosFi;
    }
    if (capCosFi && s.cosFi > 1) {
        s.cosFi = 1;
    }
    s.gamma = p.Cable ? 56 : 35;
    s.f = p.Lamp ? 1.8 : 1.0;
    s.threePhase = p.Trifasico;
    s.k = p.Trifasico ? kSqrt3 : 2.0;
    return s;
}

void Mainlineas::show()
{
    double U = fieldValue(circuit_.Params.Tension);
    if (U == 0) {
        U = kDefaultVoltage;
    }
    circuit_.Params.Tension = FormatFixed(U, 0);
    setBranch(0);
}

void Mainlineas::setBranch(int b)
{
    branch_ = std::max(0, std::min(b, circuit_.NRamales() - 1));
    refresh();
}

void Mainlineas::refresh()
{
    LineParams& p = circuit_.Params;
    double cosFi = p.Lamp ? fieldValue(p.CosFi) : 1.0;
    if (cosFi == 0) {
        cosFi = kRefreshCosFi;
    }
    p.CosFi = display(cosFi, 2);

    const bool hasBranch = branch_ < circuit_.NRamales();
    const int n = hasBranch ? circuit_.ramal(branch_).NTramos : 0;
    rows_.assign(n + 1, {});
    for (int c = 0; c < kColumns; ++c) {
        rows_[0][c].text = TextOf(LineText::kFirstColumnHeader + c);
    }
    for (int r = 1; r <= n; ++r) {
        const int e = circuit_.ramal(branch_).T[n - r];
        const TTramo& t = circuit_.tramo(e);
        rows_[r][kColTramo].text =
            t.Padre == TTramo::kRootParent ? "CM  - 1" : display(t.Padre + 1, 0) + " - " + display(e + 1, 0);
        put(r, kColLongitud, t.Longitud, 1);
        put(r, kColPotencia, t.Potencia, 0);
        put(r, kColPotAcum, t.PotAcum, 0);
        put(r, kColSeccion, t.Seccion, 1);
    }
    runMode();
}

void Mainlineas::runMode()
{
    if (circuit_.Params.CalcSecAut) {
        CalcularSecciones();
    } else {
        Calcular();
    }
}

bool Mainlineas::setTension(const std::string& text, std::string* message)
{
    double v = 0;
    if (!TryParseDouble(text, v)) {
        if (message) {
            *message = TextOf(LineText::kNotANumber);
        }
        return false;
    }
    circuit_.Params.Tension = text;
    return true;
}

bool Mainlineas::setCosFi(const std::string& text, std::string* message)
{
    double v = 0;
    if (!TryParseDouble(text, v)) {
        if (message) {
            *message = TextOf(LineText::kNotANumber);
        }
        return false;
    }
    circuit_.Params.CosFi = circuit_.Params.Lamp ? text : display(1, 2);
    return true;
}

void Mainlineas::setThreePhase(bool threePhase)
{
    circuit_.Params.Trifasico = threePhase;
    runMode();
}

void Mainlineas::setCopper(bool copper)
{
    circuit_.Params.Cable = copper;
    runMode();
}

void Mainlineas::setDischarge(bool discharge)
{
    LineParams& p = circuit_.Params;
    if (p.Lamp && !discharge) {
        rememberedCosFi_ = fieldValue(p.CosFi);
        p.CosFi = display(1, 2);
    } else if (!p.Lamp && discharge) {
        p.CosFi = display(rememberedCosFi_, 2);
    }
    p.Lamp = discharge;
    runMode();
}

void Mainlineas::calculateButton()
{
    circuit_.Params.CalcSecAut = false;
    Calcular();
}

void Mainlineas::sectionsButton()
{
    circuit_.Params.CalcSecAut = true;
    CalcularSecciones();
}

void Mainlineas::setCell(int row, int column, const std::string& text)
{
    Cell& c = rows_.at(row).at(column);
    c.text = text;
    c.value = LeadingNumber(text);
}

void Mainlineas::put(int row, int column, double value, int decimals)
{
    rows_[row][column] = Cell{display(value, decimals), value};
}

void Mainlineas::showWholeWatts(int row, double power)
{
    // The cell shows the whole watts; the number behind it stays exact, so that
    // running the calculation again gives the same result.
    rows_[row][kColPotAcum] = Cell{display(std::trunc(power), 0), power};
}

void Mainlineas::writeFinalDrop(double U, double drop)
{
    finalDropVolts_ = drop;
    finalDrop_ = display(drop, 2) + " V (" + display(100 * (1 - (U - drop) / U), 2) + " %)";
}

void Mainlineas::Calcular()
{
    const Supply s = supply(true);
    const int n = rowCount() - 1;
    double previous = 0;
    double total = 0;
    for (int r = 1; r <= n; ++r) {
        const double L = value(r, kColLongitud);
        const double P = value(r, kColPotAcum);
        const double S = value(r, kColSeccion);
        const double R = S > 0 ? L / (s.gamma * S) : 0;
        const double I = s.current(P, previous);
        const double drop = s.k * R * I * s.cosFi;
        total += drop;
        showWholeWatts(r, P);
        put(r, kColCaida, drop, 2);
        put(r, kColCaidaAcum, total, 2);
        put(r, kColIntensidad, I, 2);
        previous = drop;
    }
    writeFinalDrop(s.U, total);
}

void Mainlineas::CalcularSecciones()
{
    const Supply s = supply(false);
    const int n = rowCount() - 1;
    const double allowed = circuit_.Params.MaxcaidaV * s.U / circuit_.maxBranchLength();
    const std::span<const double> table = standardSections(circuit_.Params.LSub, circuit_.Params.Cable);
    double smallest = table.front(); // no section nearer the cabinet may be smaller
    double previous = 0;
    for (int r = n; r >= 1; --r) {
        const double L = value(r, kColLongitud);
        const double P = value(r, kColPotAcum);
        const double I = s.current(P, previous);
        // The largest resistance that keeps the drop within its share, and the
        // section it asks for. A section carrying no current asks for nothing and
        // gets the smallest admissible section.
        double R = 0;
        double required = 0;
        if (I > 0) {
            R = allowed / (s.k * I * s.cosFi);
            required = L == 0 ? (r > 1 ? value(r - 1, kColSeccion) : 0) : L / (s.gamma * R);
        }
        std::size_t i = 0;
        while (i < table.size() && (s.threePhase ? required > table[i] : required >= table[i])) {
            ++i;
        }
        if (i < table.size()) {
            while (table[i] < smallest) {
                ++i;
            }
            smallest = table[i];
            put(r, kColSeccion, table[i], 1);
            R = L / (s.gamma * table[i]);
        }
        const double drop = s.k * R * I * s.cosFi;
        showWholeWatts(r, P);
        put(r, kColCaida, drop, 2);
        put(r, kColIntensidad, I, 2);
        previous = drop;
    }
    double total = 0;
    for (int r = 1; r <= n; ++r) {
        total += value(r, kColCaida);
        put(r, kColCaidaAcum, total, 2);
    }
    writeFinalDrop(s.U, total);
}

} // namespace norvak
