// The voltage-drop and cable-section calculation of one branch of a circuit, as the
// line calculation window runs it: the window's fields and options, the table of the
// current branch and the final-drop text.
//
// The table has a header row (row 0) and one row per element of the branch: row 1 is
// the section at the cabinet, row NTramos the line end. Every cell holds the text
// shown and the number behind it; numbers are computed in double and rounded only
// for display, so a value read back from an untouched cell is the exact one. An
// edited cell is read leniently (its leading number, else 0) at the next calculation.
//
// Units: volts, amperes, watts, metres, mm²; conductivity γ in m/(Ω·mm²).
#pragma once

#include "core/lines/Linaux.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace norvak {

// The standard cross-sections, ascending, for an overhead line (copper or
// aluminium) or an underground line of copper or aluminium.
std::span<const double> standardSections(bool underground, bool copper);

class Mainlineas
{
public:
    enum Column
    {
        kColTramo,      // " TRAMO": "a - b", parent and element numbers
        kColLongitud,   // " L (m)"
        kColPotencia,   // " P (W)"
        kColPotAcum,    // " P AC.(W)"
        kColSeccion,    // " S (mm²)"
        kColCaida,      // " C.TENSION (V)"
        kColCaidaAcum,  // " C.TENS. ACUM (V)"
        kColIntensidad, // " INTENS. (A)"
        kColumns
    };
    // Column widths of the window's grid, in pixels.
    static constexpr std::array<int, kColumns> kColumnWidth = {50, 40, 50, 50, 50, 80, 80, 80};

    explicit Mainlineas(Linaux& circuit);

    // The window is shown: headers, the supply voltage rule (0 gives 380, the field
    // rewritten as a whole number), branch 0, refresh.
    void show();
    // Refills the table of the current branch from the circuit, applies the cos φ
    // rules to its field and runs the calculation of the current mode.
    void refresh();

    int currentBranch() const { return branch_; }
    // Makes branch b current (kept within the branch table) and refreshes; the
    // "Tramo -" and "Tramo +" buttons and the report go through here.
    void setBranch(int b);

    // The window's fields, converted strictly: a text that is not a number is
    // refused with a message and changes nothing.
    bool setTension(const std::string& text, std::string* message = nullptr);
    bool setCosFi(const std::string& text, std::string* message = nullptr);
    const std::string& tensionText() const { return circuit_.Params.Tension; }
    const std::string& cosFiText() const { return circuit_.Params.CosFi; }

    // The options; each runs the calculation of the current mode.
    void setThreePhase(bool threePhase);
    void setCopper(bool copper);
    // Incandescent lamps hold cos φ at 1, remembering the value they replace;
    // discharge lamps bring it back.
    void setDischarge(bool discharge);

    // "Calcular" (verification) and "Secciones" (automatic sections, in the sizing
    // mode of the circuit's parameters): choose the mode and run it.
    void calculateButton();
    void sectionsButton();
    bool automaticMode() const { return circuit_.Params.CalcSecAut; }

    // Verification: the drops that the entered sections give.
    void Calcular();
    // Automatic sections, equal share: the smallest standard section that keeps each
    // section's drop within its share of the allowed drop.
    void CalcularSecciones();
    // Automatic sections, least copper: the sections chosen for the whole circuit
    // (leastCopperSections) in the table, the drops computed as in verification.
    void CalcularMinimoCobre();

    // The standard sections, by element, that need the least conductor (the sum of
    // length × section) while the drop from the cabinet to every line end keeps within
    // the allowed drop. A line end that even the largest sections cannot keep within
    // it keeps within the drop the largest sections give it, the other line ends still
    // within the allowed drop. 0 for an element on no branch. Each element's current
    // follows from the drop of its parent, as in verification.
    std::vector<double> leastCopperSections();

    // The allowed drop of the circuit in volts (MaxcaidaV × U).
    double allowedDropVolts() const;
    // The current branch's final drop keeps within the allowed drop.
    bool branchMeets() const;

    // Rows including the header row.
    int rowCount() const { return static_cast<int>(rows_.size()); }
    const std::string& cell(int row, int column) const { return rows_.at(row).at(column).text; }
    // The number behind a cell.
    double value(int row, int column) const { return rows_.at(row).at(column).value; }
    // An edit by the user; taken into account by the next calculation.
    void setCell(int row, int column, const std::string& text);

    // "x.xx V (y.yy %)", the final drop of the branch.
    const std::string& finalDrop() const { return finalDrop_; }
    double finalDropVolts() const { return finalDropVolts_; }

private:
    struct Cell
    {
        std::string text;
        double value = 0;
    };
    struct Supply
    {
        double U; // V
        double cosFi;
        double gamma; // m/(Ω·mm²)
        double f;     // lamp factor
        double k;     // √3 three-phase, 2 single-phase: drop = k·R·I·cos φ
        bool threePhase;

        double current(double power, double previousDrop) const;
    };

    Supply supply(bool capCosFi) const;
    void put(int row, int column, double value, int decimals);
    void showWholeWatts(int row, double power);
    void runMode();
    void writeFinalDrop(double U, double drop);

    Linaux& circuit_;
    int branch_ = 0;
    std::vector<std::array<Cell, kColumns>> rows_;
    std::string finalDrop_;
    double finalDropVolts_ = 0;
    double rememberedCosFi_ = 0; // cos φ replaced by incandescent lamps
    bool beyondTable_ = false;   // equal share: a row needs more than the largest section
    // The least-copper sections and the circuit they were chosen for: a branch change
    // or a report going through every branch does not choose them again.
    Linaux sizedCircuit_;
    std::vector<double> sized_;
    bool sizedValid_ = false;
};

} // namespace norvak
