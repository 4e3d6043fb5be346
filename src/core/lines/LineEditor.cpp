#include "core/lines/LineEditor.h"

#include "core/app/Control.h"
#include "core/app/Numbers.h"
#include "core/lines/LinFile.h"
#include "core/lines/LineTexts.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace norvak {

namespace {

// How far (a multiple of `step`) the drawing must move so that `lowest` is at least
// `clearance`; 0 when it already is.
int shiftNeeded(int lowest, int clearance, int step)
{
    if (lowest >= clearance) {
        return 0;
    }
    return step * ((clearance - lowest + step - 1) / step);
}

} // namespace

// ---- drawing ---------------------------------------------------------------------

bool IsPlaced(const Linaux& circuit, int k)
{
    return k >= 0 && k < circuit.NT() && circuit.tramo(k).Padre != TTramo::kNoParent;
}

std::vector<LegendEntry> LineLegend(const Linaux& circuit)
{
    std::vector<LegendEntry> entries;
    if (circuit.NT() == 0 || circuit.tramo(0).Tipo != TTramo::kLightPoint) {
        return entries;
    }
    for (int k = 0; k < circuit.NT(); ++k) {
        if (!IsPlaced(circuit, k)) {
            continue;
        }
        const double power = circuit.tramo(k).Potencia;
        const int watts = static_cast<int>(std::trunc(power));
        const bool listed = std::any_of(entries.begin(), entries.end(),
                                        [&](const LegendEntry& e) { return e.watts == watts; });
        if (k == 0 || (power != 0 && !listed)) {
            entries.push_back({watts, 0});
        }
    }
    for (LegendEntry& e : entries) {
        for (int k = 0; k < circuit.NT(); ++k) {
            if (IsPlaced(circuit, k) && circuit.tramo(k).Potencia == e.watts) {
                ++e.count;
            }
        }
    }
    return entries;
}

int LineExtentX(const Linaux& circuit)
{
    int x = 0;
    for (int k = 0; k < circuit.NT(); ++k) {
        if (IsPlaced(circuit, k)) {
            x = std::max({x, circuit.tramo(k).Posx, circuit.tramo(k).PosCenx});
        }
    }
    return x;
}

int LineExtentY(const Linaux& circuit)
{
    int y = 0;
    for (int k = 0; k < circuit.NT(); ++k) {
        if (IsPlaced(circuit, k)) {
            y = std::max({y, circuit.tramo(k).Posy, circuit.tramo(k).PosCeny});
        }
    }
    return y;
}

// ---- element dialog ----------------------------------------------------------------

TramoDialogState::TramoDialogState(const Linaux& circuit, int k, bool isNew)
    : k_(k), isNew_(isNew), automatic_(circuit.Params.CalcSecAut)
{
    const TTramo& t = circuit.tramo(k);
    longitud = FormatGeneral(t.Longitud, InterfaceLanguage());
    potencia = FormatGeneral(t.Potencia, InterfaceLanguage());
    seccion = FormatGeneral(t.Seccion, InterfaceLanguage());
    dir = t.Dir;
    showSection_ = !automatic_;
    showDirection_ = k != 0;
    showDelete_ = !isNew && k < circuit.NT() && t.isLeaf();
}

TramoCheck TramoDialogState::check() const
{
    struct Rule
    {
        const std::string& text;
        TramoCheck::Field field;
        int caption;       // the field's label
        bool zeroAllowed;  // a power of 0 is a junction box or a spare end
    };
    const Rule rules[] = {
        {longitud, TramoCheck::Field::Length, LineText::kLengthLabel, false},
        {potencia, TramoCheck::Field::Power, LineText::kPowerLabel, true},
        {seccion, TramoCheck::Field::Section, LineText::kSectionLabel, false},
    };
    for (const Rule& rule : rules) {
        if (rule.field == TramoCheck::Field::Section && !showSection_) {
            continue;
        }
        double value = 0;
        int problem = 0;
        if (!TryParseDouble(rule.text, value) || !std::isfinite(value)) {
            problem = LineText::kNotANumber;
        } else if (value < 0 || (value == 0 && !rule.zeroAllowed)) {
            problem = LineText::kNotPositive;
        }
        if (problem != 0) {
            return {false, TextOf(rule.caption) + ": " + TextOf(problem), rule.field};
        }
    }
    return {};
}

bool TramoDialogState::store(Linaux& circuit) const
{
    if (!acceptable()) {
        return false;
    }
    const int direction = showDirection_ ? dir : circuit.tramo(k_).Dir;
    circuit.updateElement(k_, LeadingNumber(longitud), LeadingNumber(potencia), LeadingNumber(seccion),
                          direction);
    return true;
}

const std::vector<std::string>& TramoDialogState::sectionChoices()
{
    static const std::vector<std::string> choices = {"10", "16", "2.5", "20", "25", "30", "35", "4", "6"};
    return choices;
}

// ---- editor ------------------------------------------------------------------------

LineEditor::LineEditor() = default;

void LineEditor::show()
{
    width_ = kInitialWidth;
    height_ = kInitialHeight;
    hScroll_ = kInitialScroll;
    vScroll_ = kInitialScroll;
    circuit_.layOut();
    moveIntoView();
    grow();
}

void LineEditor::newCircuit()
{
    remember();
    circuit_.reset();
    const TCuadro defaults;
    circuit_.Cuadro.X = defaults.X;
    circuit_.Cuadro.Y = defaults.Y;
    fileName_.clear();
    markSaved();
}

bool LineEditor::beginAdd(Linaux::Kind kind, std::string* message)
{
    Snapshot before = current();
    if (!circuit_.beginElement(kind, message)) {
        return false;
    }
    beforeAdd_ = std::move(before);
    return true;
}

bool LineEditor::commitAdd(const TramoDialogState& dialog)
{
    if (!dialog.isNew() || dialog.element() != circuit_.NT() || !dialog.acceptable()) {
        return false;
    }
    pushUndo(beforeAdd_);
    dialog.store(circuit_);
    circuit_.commitElement();
    if (circuit_.NT() == 1) {
        circuit_.layOut();
        moveIntoView();
    }
    grow();
    return true;
}

int LineEditor::elementAt(int x, int y) const
{
    for (int k = 0; k < circuit_.NT(); ++k) {
        if (!IsPlaced(circuit_, k)) {
            continue;
        }
        const TTramo& t = circuit_.tramo(k);
        const int half = t.D / 2;
        if (std::abs(x - t.PosCenx) <= half && std::abs(y - t.PosCeny) <= half) {
            return k;
        }
    }
    return -1;
}

SchemePress LineEditor::press(int x, int y, bool rightButton)
{
    SchemePress result;
    const int k = elementAt(x, y);
    if (rightButton) {
        if (k >= 0) {
            result.action = SchemePress::Action::OpenElement;
            result.element = k;
        }
        return result;
    }
    if (!circuit_.hasPending() || k < 0) {
        return result;
    }
    const Snapshot before = current();
    if (!circuit_.attachPending(k, &result.message)) {
        result.action = SchemePress::Action::Refused;
        return result;
    }
    pushUndo(before);
    moveIntoView();
    grow();
    result.action = SchemePress::Action::Attached;
    result.element = k;
    return result;
}

bool LineEditor::updateElement(const TramoDialogState& dialog)
{
    if (dialog.isNew() || dialog.element() >= circuit_.NT() || !dialog.acceptable()) {
        return false;
    }
    Linaux changed = circuit_;
    dialog.store(changed);
    if (changed == circuit_) {
        return true;
    }
    remember();
    circuit_ = changed;
    circuit_.layOut();
    moveIntoView();
    grow();
    return true;
}

bool LineEditor::deleteElement(int k)
{
    Linaux changed = circuit_;
    if (!changed.deleteElement(k)) {
        return false;
    }
    remember();
    circuit_ = changed;
    circuit_.layOut();
    return true;
}

void LineEditor::moveIntoView()
{
    int top = kTopClearance;
    int left = kTopClearance;
    bool any = false;
    for (int k = 0; k < circuit_.NT(); ++k) {
        if (!IsPlaced(circuit_, k)) {
            continue;
        }
        const TTramo& t = circuit_.tramo(k);
        top = std::min({top, t.Posy, t.PosCeny});
        left = std::min({left, t.Posx, t.PosCenx});
        any = true;
    }
    if (!any) {
        return;
    }
    const int dx = shiftNeeded(left, kTopClearance, kShift);
    const int dy = shiftNeeded(top, kTopClearance, kShift);
    if (dx != 0 || dy != 0) {
        circuit_.moveBy(dx, dy);
    }
}

void LineEditor::grow()
{
    for (int k = 0; k < circuit_.NT(); ++k) {
        if (!IsPlaced(circuit_, k)) {
            continue;
        }
        const TTramo& t = circuit_.tramo(k);
        const int y = std::max(t.PosCeny, t.Posy);
        if (y > height_) {
            height_ = y + 50;
            vScroll_ += 100;
        }
        const int x = std::max(t.PosCenx, t.Posx);
        if (x > width_) {
            width_ = x + 50;
            hScroll_ += 100;
        }
    }
}

// ---- undo ---------------------------------------------------------------------------

void LineEditor::remember()
{
    pushUndo(current());
}

void LineEditor::pushUndo(Snapshot before)
{
    undo_.push_back(std::move(before));
    if (static_cast<int>(undo_.size()) > kUndoLevels) {
        undo_.pop_front();
    }
    redo_.clear();
    state_ = nextState_++;
}

void LineEditor::restore(const Snapshot& s)
{
    circuit_ = s.circuit;
    fileName_ = s.fileName;
    state_ = s.state;
    grow();
}

void LineEditor::markSaved()
{
    saved_ = state_;
    savedSnapshot_ = current();
}

void LineEditor::discardChanges()
{
    if (!modified()) {
        return;
    }
    remember();
    restore(savedSnapshot_);
    circuit_.layOut();
}

void LineEditor::undo()
{
    if (undo_.empty()) {
        return;
    }
    redo_.push_back(current());
    const Snapshot s = std::move(undo_.back());
    undo_.pop_back();
    restore(s);
}

void LineEditor::redo()
{
    if (redo_.empty()) {
        return;
    }
    undo_.push_back(current());
    const Snapshot s = std::move(redo_.back());
    redo_.pop_back();
    restore(s);
}

void LineEditor::beginOutsideEdit()
{
    outside_.assign(1, current());
}

void LineEditor::endOutsideEdit()
{
    if (outside_.empty()) {
        return;
    }
    Snapshot before = std::move(outside_.back());
    outside_.clear();
    // The calculation window rewrites the voltage and cos φ fields in its own format
    // ("0.90" becomes "0,90"); the same numbers are no change.
    LineParams& was = before.circuit.Params;
    const LineParams& now = circuit_.Params;
    if (LeadingNumber(was.Tension) == LeadingNumber(now.Tension)) {
        was.Tension = now.Tension;
    }
    if (LeadingNumber(was.CosFi) == LeadingNumber(now.CosFi)) {
        was.CosFi = now.CosFi;
    }
    if (!(before.circuit == circuit_)) {
        pushUndo(std::move(before));
    }
}

// ---- files --------------------------------------------------------------------------

bool LineEditor::open(const std::string& path, std::string* message)
{
    Linaux read;
    if (!LinFile::read(read, path, message)) {
        return false;
    }
    remember();
    circuit_ = read;
    fileName_ = path;
    circuit_.layOut();
    moveIntoView();
    grow();
    markSaved();
    return true;
}

bool LineEditor::save(const std::string& path, std::string* message)
{
    if (!LinFile::write(circuit_, path, message)) {
        return false;
    }
    fileName_ = path;
    markSaved();
    return true;
}

} // namespace norvak
