#include "core/dxf/DxfSelection.h"

#include "core/app/Control.h"
#include "core/app/Numbers.h"
#include "core/dxf/DxfBackground.h"
#include "core/dxf/DxfReader.h"
#include "core/model/Estudio.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/format.h>

namespace norvak {

namespace {

constexpr int kTextBadScale = 5833;

bool lessNoCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

bool sameNoCase(const std::string& a, const std::string& b)
{
    return !lessNoCase(a, b) && !lessNoCase(b, a);
}

void sortNoCase(std::vector<std::string>& list)
{
    std::stable_sort(list.begin(), list.end(), lessNoCase);
}

// Moves the items at `positions` (all when empty and `all`) from one list to the other.
void move(std::vector<std::string>& from, std::vector<std::string>& to, std::vector<int> positions, bool all)
{
    if (all) {
        to.insert(to.end(), from.begin(), from.end());
        from.clear();
    } else {
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
        for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
            if (*it >= 0 && *it < static_cast<int>(from.size())) {
                to.push_back(from[static_cast<size_t>(*it)]);
                from.erase(from.begin() + *it);
            }
        }
    }
    sortNoCase(to);
}

bool sameScale(double a, double b)
{
    return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

} // namespace

const std::vector<DxfUnit>& dxfUnits()
{
    static const std::vector<DxfUnit> units = {{5827, 1},      {5825, 0.001},  {5826, 0.01},  {5828, 1000},
                                               {5829, 0.0254}, {5830, 0.3048}, {5835, 0.9144}, {5831, 0}};
    return units;
}

int unitsTextId(int insUnits)
{
    switch (insUnits) {
    case 0: return 5824;
    case 1: return 5829;
    case 2: return 5830;
    case 4: return 5825;
    case 5: return 5826;
    case 6: return 5827;
    case 7: return 5828;
    case 10: return 5835;
    default: return 0;
    }
}

void DxfSelection::activate(const TSuperficie& surface)
{
    file_ = surface.dxfFile;
    chosen_ = surface.dxfLayers;
    sortNoCase(chosen_);
    available_.clear();
    problem_.clear();
    base_ = drawing_ = nullptr;
    scale_ = surface.dxfScale > 0 ? surface.dxfScale : 0;
    ownColours_ = surface.dxfOwnColours;
    removed_ = false;
    browseFailed_ = false;
    scaleValid_ = true;
    if (surface.dxf.drawing && surface.dxf.name == surface.dxfFile) {
        base_ = drawing_ = surface.dxf.drawing;
    } else if (!file_.empty()) {
        load(file_, scale_);
    }
    if (base_) {
        for (const DxfLayer& layer : base_->layers) {
            if (std::none_of(chosen_.begin(), chosen_.end(),
                             [&](const std::string& c) { return sameNoCase(c, layer.name); })) {
                available_.push_back(layer.name);
            }
        }
        sortNoCase(available_);
    }
    showScale(InterfaceLanguage());
}

void DxfSelection::browse(const std::string& path)
{
    // A drawing moved or saved again keeps the layers chosen before that it still has.
    const std::vector<std::string> before = chosen_;
    file_ = path;
    available_.clear();
    chosen_.clear();
    problem_.clear();
    base_ = drawing_ = nullptr;
    scale_ = 0; // a new drawing comes in its own units
    scaleValid_ = true;
    if (!path.empty()) {
        load(path, 0);
    }
    browseFailed_ = !path.empty() && !base_;
    if (base_) {
        for (const DxfLayer& layer : base_->layers) {
            const bool kept = std::any_of(before.begin(), before.end(),
                                          [&](const std::string& c) { return sameNoCase(c, layer.name); });
            (kept ? chosen_ : available_).push_back(layer.name);
        }
        sortNoCase(available_);
        sortNoCase(chosen_);
    }
    showScale(InterfaceLanguage());
}

void DxfSelection::load(const std::string& path, double scale)
{
    const DxfLoadResult r = LoadDxf(path, scale);
    problem_ = r.message;
    base_ = drawing_ = r.drawing;
}

void DxfSelection::addLayers(const std::vector<int>& available)
{
    move(available_, chosen_, available, false);
}

void DxfSelection::addAll()
{
    move(available_, chosen_, {}, true);
}

void DxfSelection::removeLayers(const std::vector<int>& chosen)
{
    move(chosen_, available_, chosen, false);
}

void DxfSelection::removeAll()
{
    move(chosen_, available_, {}, true);
}

void DxfSelection::remove()
{
    file_.clear();
    available_.clear();
    chosen_.clear();
    problem_.clear();
    base_ = drawing_ = nullptr;
    scale_ = 0;
    scaleValid_ = true;
    removed_ = true;
    browseFailed_ = false;
    showScale(InterfaceLanguage());
}

void DxfSelection::applyScale(double metres)
{
    scale_ = base_ && sameScale(metres, base_->fileScale) ? 0 : metres;
    scaleValid_ = true;
    if (base_) {
        drawing_ = sameScale(metres, base_->scale) ? base_ : std::make_shared<const DxfDrawing>(base_->rescaled(metres));
    }
}

void DxfSelection::chooseUnit(int item)
{
    const std::vector<DxfUnit>& units = dxfUnits();
    if (item < 0 || item >= static_cast<int>(units.size())) {
        return;
    }
    unitItem_ = item;
    if (units[static_cast<size_t>(item)].metres > 0) {
        applyScale(units[static_cast<size_t>(item)].metres);
        showScale(InterfaceLanguage());
    }
}

void DxfSelection::setScaleText(const std::string& text)
{
    scaleText_ = text;
    double metres = 0;
    if (!TryParseDouble(text, metres) || !(metres > 0)) {
        scaleValid_ = false;
        return;
    }
    applyScale(metres);
    const std::vector<DxfUnit>& units = dxfUnits();
    unitItem_ = static_cast<int>(units.size()) - 1;
    for (size_t i = 0; i + 1 < units.size(); ++i) {
        if (sameScale(units[i].metres, metres)) {
            unitItem_ = static_cast<int>(i);
        }
    }
}

void DxfSelection::showScale(int language)
{
    const double metres = scale_ > 0 ? scale_ : fileScale();
    std::string text = fmt::format("{:.10g}", metres);
    if (DecimalSeparatorFor(language) == ',') {
        std::replace(text.begin(), text.end(), '.', ',');
    }
    scaleText_ = text;
    const std::vector<DxfUnit>& units = dxfUnits();
    unitItem_ = static_cast<int>(units.size()) - 1;
    for (size_t i = 0; i + 1 < units.size(); ++i) {
        if (sameScale(units[i].metres, metres)) {
            unitItem_ = static_cast<int>(i);
            break;
        }
    }
}

std::string DxfSelection::dimensions(int language) const
{
    const TVector size = drawing_ ? drawing_->size : TVector();
    return "(" + FormatNumber(size.x, 1, language) + ", " + FormatNumber(size.y, 1, language) + ")";
}

DxfAcceptance DxfSelection::accept(TEstudio& study) const
{
    DxfAcceptance out;
    // A chosen file that could not be read never replaces the study's background.
    if (browseFailed_) {
        out.message = problem_;
        return out;
    }
    if (!file_.empty() && !scaleValid_) {
        out.message = TextOf(kTextBadScale);
        return out;
    }
    out.accepted = true;
    TSuperficie& surface = study.superficie;
    if (file_.empty()) {
        out.changed = !surface.dxfFile.empty() || !surface.dxfLayers.empty() || surface.dxf.drawing != nullptr;
        surface.dxfFile.clear();
        surface.dxfLayers.clear();
        surface.dxfScale = 0;
        surface.dxfOwnColours = false;
        surface.dxf = DxfRecord();
        if (removed_) {
            // Without a background the drawing area shrinks back to what the study holds.
            updateBounds(study.zonas);
            updatePointBounds(study.puntos);
            TVector lo = componentMin(study.zonas.bboxMin, study.puntos.bboxMin);
            TVector hi = componentMax(study.zonas.bboxMax, study.puntos.bboxMax);
            if (lo.x > hi.x || lo.y > hi.y) {
                lo = TVector(0, 0, 0);
                hi = TVector(20, 20, 0);
            }
            surface.areaMin = TVector(lo.x, lo.y, 0);
            surface.areaMax = TVector(hi.x, hi.y, 0);
            out.changed = true;
        }
        return out;
    }
    out.changed = surface.dxfFile != file_ || surface.dxfLayers != chosen_ || surface.dxfScale != scale_ ||
                  surface.dxfOwnColours != ownColours_ || surface.dxf.drawing != drawing_;
    surface.dxfFile = file_;
    surface.dxfLayers = chosen_;
    surface.dxfScale = scale_;
    surface.dxfOwnColours = ownColours_;
    // A file that could not be read keeps the study's reference without a drawing.
    setBackgroundDrawing(surface, drawing_);
    surface.dxf.name = file_;
    if (drawing_ && surface.gridStep > 0) {
        out.largeDrawing = drawing_->size.x / surface.gridStep > 30 || drawing_->size.y / surface.gridStep > 30;
    }
    return out;
}

} // namespace norvak
