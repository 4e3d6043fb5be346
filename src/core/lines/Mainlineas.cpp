#include "core/lines/Mainlineas.h"

#include "core/app/Control.h"
#include "core/app/Numbers.h"
#include "core/lines/LineTexts.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
        if (circuit_.Params.Sizing == LineSizing::LeastCopper) {
            CalcularMinimoCobre();
        } else {
            CalcularSecciones();
        }
    } else {
        Calcular();
    }
}

namespace {

// A supply field: a number not below 0, else a refusal naming the field.
bool checkField(const std::string& text, int caption, std::string* message)
{
    double v = 0;
    int problem = 0;
    if (!TryParseDouble(text, v) || !std::isfinite(v)) {
        problem = LineText::kNotANumber;
    } else if (v < 0) {
        problem = LineText::kNotPositive;
    }
    if (problem != 0 && message) {
        *message = TextOf(caption) + ": " + TextOf(problem);
    }
    return problem == 0;
}

} // namespace

bool Mainlineas::setTension(const std::string& text, std::string* message)
{
    if (!checkField(text, LineText::kVoltageLabel, message)) {
        return false;
    }
    circuit_.Params.Tension = text;
    return true;
}

bool Mainlineas::setCosFi(const std::string& text, std::string* message)
{
    if (!checkField(text, LineText::kCosFiLabel, message)) {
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
    runMode();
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
    beyondTable_ = false;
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
    beyondTable_ = false;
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
        if (i == table.size()) {
            beyondTable_ = true; // no standard section keeps this row within its share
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

double Mainlineas::allowedDropVolts() const
{
    return circuit_.Params.MaxcaidaV * supply(true).U;
}

bool Mainlineas::branchMeets() const
{
    // The drops are shown with two decimals: a drop that rounds to the limit meets it.
    // A row that no standard section keeps within its share (equal share) shows its
    // share as its drop, which the entered section does not give: it never meets.
    return !beyondTable_ && finalDropVolts_ <= allowedDropVolts() + 0.005;
}

void Mainlineas::CalcularMinimoCobre()
{
    const std::vector<double> sections = leastCopperSections();
    if (branch_ < circuit_.NRamales()) {
        const TRamal& ramal = circuit_.ramal(branch_);
        const int n = rowCount() - 1;
        for (int r = 1; r <= n; ++r) {
            put(r, kColSeccion, sections.at(ramal.T[n - r]), 1);
        }
    }
    Calcular();
}

namespace {

// The elements of the circuit's tree (the root and everything attached below it).
std::vector<int> treeElements(const Linaux& c)
{
    std::vector<int> order;
    if (c.NT() == 0) {
        return order;
    }
    order.push_back(0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const TTramo& t = c.tramo(order[i]);
        for (int h = 0; h < t.childCount(); ++h) {
            order.push_back(t.Hijo[h]);
        }
    }
    return order; // parents before their children
}

} // namespace

std::vector<double> Mainlineas::leastCopperSections()
{
    if (sizedValid_ && sizedCircuit_ == circuit_) {
        return sized_;
    }
    const Supply s = supply(true);
    const std::span<const double> table = standardSections(circuit_.Params.LSub, circuit_.Params.Cable);
    const int m = static_cast<int>(table.size());
    const int nt = circuit_.NT();
    const std::vector<int> order = treeElements(circuit_);
    const double allowed = circuit_.Params.MaxcaidaV * s.U;

    // The drop of element e with the section of index j, its parent dropping `parentDrop`.
    const auto dropOf = [&](int e, int j, double parentDrop) {
        const TTramo& t = circuit_.tramo(e);
        return s.k * t.Longitud / (s.gamma * table[j]) * s.current(t.PotAcum, parentDrop) * s.cosFi;
    };
    // The drop from the cabinet to the far end of every element, parents first, for
    // the sections of the given indexes.
    const auto pathDrops = [&](const std::vector<int>& index) {
        std::vector<double> drop(nt, 0), total(nt, 0);
        for (int e : order) {
            const int parent = circuit_.tramo(e).Padre;
            drop[e] = dropOf(e, index[e], parent >= 0 ? drop[parent] : 0);
            total[e] = (parent >= 0 ? total[parent] : 0) + drop[e];
        }
        return total;
    };
    const auto isEnd = [&](int e) { return circuit_.tramo(e).isLeaf(); };

    // Each line end must keep within the allowed drop; a line that cannot, even with
    // the largest sections, within what the largest sections give it.
    const std::vector<int> largest(nt, m - 1);
    const std::vector<double> reach = pathDrops(largest);
    std::vector<double> limit(nt, 0);
    double widest = 0;
    for (int e : order) {
        if (isEnd(e)) {
            limit[e] = std::max(allowed, reach[e]);
            widest = std::max(widest, limit[e]);
        }
    }

    // Least conductor by dynamic programming over the tree, the drops counted in whole
    // steps of the widest limit, rounded up so that a choice found keeps within its
    // limits: cost[e][u] is the least conductor (sum of length × section) of e and
    // everything below it when the drop from the cabinet to the start of e takes u
    // steps. The currents are taken at the supply voltage; the choice is then checked
    // with the exact currents, and a line end beyond its limit gets a tighter limit.
    constexpr int kSteps = 1000;
    constexpr double kNone = std::numeric_limits<double>::infinity();
    const double step = widest / kSteps;
    const auto stepsOf = [&](double drop) {
        return step > 0 ? static_cast<int>(std::ceil(drop / step - 1e-9)) : (drop > 0 ? kSteps + 1 : 0);
    };
    std::vector<std::vector<int>> steps(nt, std::vector<int>(m, 0));
    for (int e : order) {
        for (int j = 0; j < m; ++j) {
            steps[e][j] = stepsOf(dropOf(e, j, 0));
        }
    }
    // Steps each line end may take: its limit, or exactly what the largest sections
    // take along its path when it cannot keep within the allowed drop.
    std::vector<int> room(nt, 0), largestSteps(nt, 0);
    for (int e : order) {
        const int parent = circuit_.tramo(e).Padre;
        largestSteps[e] = (parent >= 0 ? largestSteps[parent] : 0) + steps[e][m - 1];
        if (isEnd(e) && reach[e] > allowed) {
            // Counted in whole steps, a line beyond reach may end up to a step per
            // section above what the largest sections give it.
            room[e] = largestSteps[e];
            limit[e] = std::max(reach[e], largestSteps[e] * step);
        } else if (isEnd(e)) {
            room[e] = std::min(kSteps, static_cast<int>(limit[e] / step + 1e-9));
        }
    }

    std::vector<int> index = largest;
    for (int attempt = 0; attempt < 8 && !order.empty() && step > 0; ++attempt) {
        std::vector<std::vector<double>> cost(nt);
        std::vector<std::vector<signed char>> pick(nt);
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const int e = *it;
            const TTramo& t = circuit_.tramo(e);
            const int top = std::max(kSteps, largestSteps[e]);
            cost[e].assign(top + 1, kNone);
            pick[e].assign(top + 1, -1);
            for (int u = 0; u <= top; ++u) {
                for (int j = 0; j < m; ++j) {
                    const int v = u + steps[e][j];
                    double total = t.Longitud * table[j];
                    if (isEnd(e)) {
                        if (v > room[e]) {
                            continue;
                        }
                    } else {
                        for (int h = 0; h < t.childCount() && total < kNone; ++h) {
                            const std::vector<double>& below = cost[t.Hijo[h]];
                            total += v < static_cast<int>(below.size()) ? below[v] : kNone;
                        }
                    }
                    if (total < cost[e][u]) {
                        cost[e][u] = total;
                        pick[e][u] = static_cast<signed char>(j);
                    }
                }
            }
        }
        if (cost[0][0] == kNone) {
            break; // cannot happen: the largest sections fit; keep them
        }
        std::vector<int> used(nt, 0);
        for (int e : order) {
            index[e] = pick[e][used[e]];
            const TTramo& t = circuit_.tramo(e);
            for (int h = 0; h < t.childCount(); ++h) {
                used[t.Hijo[h]] = used[e] + steps[e][index[e]];
            }
        }
        const std::vector<double> total = pathDrops(index);
        bool within = true;
        for (int e : order) {
            if (isEnd(e) && total[e] > limit[e] * (1 + 1e-12)) {
                within = false;
                room[e] -= stepsOf(total[e] - limit[e]) + 1;
            }
        }
        if (within) {
            break;
        }
        index = largest;
    }
    std::vector<double> chosen(nt, 0);
    for (int e : order) {
        chosen[e] = table[index[e]];
    }
    sizedCircuit_ = circuit_;
    sized_ = chosen;
    sizedValid_ = true;
    return chosen;
}

} // namespace norvak
