#include "core/dialogs/ExteriorZonesState.h"

#include "core/app/Control.h"
#include "core/app/Numbers.h"
#include "core/app/TextEncoding.h"
#include "core/calc/En13201Field.h"
#include "core/model/Estudio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>

namespace norvak {

namespace {

using F = ExteriorField;

constexpr int kTextZone = 20;
constexpr int kTextDrawingArea = 301;
constexpr int kTextNotNumber = 1008;
constexpr int kTextNotPositive = 1009;
constexpr int kTextCannotOpen = 1012;
constexpr int kTextTooManyPoints = 1020;
constexpr int kTextNotWholePositive = 1021;
constexpr int kTextNoZone = 5550;
constexpr int kTextAboveOne = 5551;
constexpr int kTextEffective = 7120;   // "Efectiva: %1 x %2 m"
constexpr int kTextGridCoarser = 7121; // the drawing area makes the grid coarser
constexpr int kTextAreaCutsZone = 7122; // the drawing area ends before the zone
constexpr double kCoarserTolerance = 1.10;

// A new zone's values ("Agregar").
constexpr const char* kNewSurface = "R3";
constexpr double kNewLuminanceX = -60;
constexpr double kNewLuminanceY = 2.5;
constexpr double kNewGridSpacing = 0.5;
constexpr int kNewGridPoints = 20;

// The full value of a model number, as the text behind its display.
std::string exactText(double value)
{
    return fmt::format("{}", value);
}
std::string exactText(float value)
{
    return fmt::format("{}", value);
}

bool number(const HeldText& text, double& value)
{
    return TryParseDouble(text.value(), value);
}

double numberOf(const HeldText& text)
{
    double v = 0;
    TryParseDouble(text.value(), v);
    return v;
}

// A text without its accelerator marks and trailing colons and blanks.
std::string bare(const std::string& text)
{
    std::string t = text;
    t.erase(std::remove(t.begin(), t.end(), '&'), t.end());
    while (!t.empty() && (t.back() == ':' || t.back() == ' ')) {
        t.pop_back();
    }
    return t;
}

// The caption a refusal names its field by.
std::string fieldCaption(ExteriorField field)
{
    struct Caption
    {
        int id;
        const char* suffix;
    };
    static constexpr Caption captions[] = {
        {504, ""},   {309, ""},   {310, ""},   {316, " X"}, {316, " Y"}, {317, " X"}, {317, " Y"},
        {318, " X"}, {318, " Y"}, {426, " X"}, {426, " Y"}, {302, ""},   {303, ""},   {620, ""},
    };
    static_assert(std::size(captions) == kExteriorFields);
    const Caption& c = captions[static_cast<int>(field)];
    return bare(TextOf(c.id)) + c.suffix;
}

// "Zona n (name)".
std::string zoneLabel(int slot, const std::string& name)
{
    std::string label = fmt::format("{} {}", bare(TextOf(kTextZone)), slot + 1);
    if (!name.empty()) {
        label += " (" + name + ")";
    }
    return label;
}

ExteriorResult refusal(int slot, const std::string& zone, ExteriorField field, const std::string& text)
{
    return {false, slot, field, fmt::format("{} - {}: {}", zone, fieldCaption(field), text)};
}

// The first `count` characters of a UTF-8 text (a byte that is not UTF-8 counts as one).
std::string firstCharacters(const std::string& text, size_t count)
{
    size_t i = 0;
    for (size_t n = 0; n < count && i < text.size(); ++n) {
        char32_t cp = 0;
        i += std::max<size_t>(1, utf8CodePointAt(text, i, cp));
    }
    return text.substr(0, std::min(i, text.size()));
}

std::array<Colour, kExteriorColourItems> coloursOf(const TZona& z)
{
    return {z.colFill, z.colBorder, z.colCurves, z.colNumbers, z.colMax, z.colMin};
}

void setColours(TZona& z, const std::array<Colour, kExteriorColourItems>& c)
{
    z.colFill = c[0];
    z.colBorder = c[1];
    z.colCurves = c[2];
    z.colNumbers = c[3];
    z.colMax = c[4];
    z.colMin = c[5];
}

} // namespace

// ---- activation and the tabs ------------------------------------------------------------

void ExteriorZonesState::activate(TEstudio& study, int language)
{
    study_ = &study;
    language_ = language;
    colourItem_ = 0;
    shown_ = -1;
    int first = -1;
    for (int slot = 0; slot < kMaxZones; ++slot) {
        const TZona& z = study.zonas.zonas[static_cast<size_t>(slot)];
        ExteriorSlot& c = copies_[static_cast<size_t>(slot)];
        c = ExteriorSlot();
        c.inUse = z.active;
        c.colours = coloursOf(z);
        if (!c.inUse) {
            continue;
        }
        if (first < 0) {
            first = slot;
        }
        const auto shown = [&](F f, const std::string& exact, int decimals) {
            c[f] = heldNumber(exact, decimals, language);
        };
        shown(F::Name, z.name, -1);
        shown(F::Surface, z.pav ? z.pav->name : "R1", -1);
        shown(F::Q0, exactText(z.q0), 2);
        shown(F::GridPointsX, std::to_string(z.requestedNx), 0);
        shown(F::GridPointsY, std::to_string(z.requestedNy), 0);
        shown(F::GridSpacingX, exactText(z.gridSpacingX), 2);
        shown(F::GridSpacingY, exactText(z.gridSpacingY), 2);
        shown(F::LuminanceX, exactText(z.observer.x), 2);
        shown(F::LuminanceY, exactText(z.observer.y), 2);
        shown(F::VerticalX, exactText(z.verticalObserver.x), 2);
        shown(F::VerticalY, exactText(z.verticalObserver.y), 2);
        c.alongX = z.verticalAlongX;
        c.alongY = z.verticalAlongY;
        c.calculate = z.calculate;
    }
    at(F::XMax) = heldNumber(exactText(study.superficie.areaMax.x), 2, language);
    at(F::YMax) = heldNumber(exactText(study.superficie.areaMax.y), 2, language);
    at(F::GridStep) = heldNumber(exactText(study.superficie.gridStep), 2, language);

    if (preselected_ >= 0 && preselected_ < kMaxZones && inUse(preselected_)) {
        first = preselected_;
    }
    preselected_ = -1;
    selected_ = -1;
    if (first >= 0) {
        showZone(first);
    } else {
        controls_ = ExteriorSlot();
        for (int i = 0; i < kExteriorSlotFields; ++i) {
            fields_[static_cast<size_t>(i)] = {};
        }
        add();
    }
}

bool ExteriorZonesState::inUse(int slot) const
{
    return slot >= 0 && slot < kMaxZones && copies_[static_cast<size_t>(slot)].inUse;
}

std::string ExteriorZonesState::tabCaption(int slot) const
{
    if (slot == shown_) {
        return field(F::Name).value();
    }
    return inUse(slot) ? workingCopy(slot)[F::Name].value() : std::string();
}

void ExteriorZonesState::showZone(int slot)
{
    ExteriorSlot& c = copies_[static_cast<size_t>(slot)];
    if (c.inUse) {
        controls_ = c;
        for (int i = 0; i < kExteriorSlotFields; ++i) {
            fields_[static_cast<size_t>(i)] = c.texts[static_cast<size_t>(i)];
        }
    } else {
        // A new zone: a calculated R3 surface, an observer 60 m before the area at 2.5 m
        // across, vertical illuminances towards the origin, and a grid of 0.5 m steps
        // over the drawing area.
        controls_ = ExteriorSlot();
        controls_.colours = c.colours;
        const auto plain = [this](F f, std::string text) { at(f) = {std::move(text), {}}; };
        plain(F::Name, fmt::format("{} {}", bare(TextOf(kTextZone)), slot + 1));
        plain(F::Surface, kNewSurface);
        plain(F::Q0, FormatGeneral(standardQ0(kNewSurface), language_));
        plain(F::LuminanceX, FormatGeneral(kNewLuminanceX, language_));
        plain(F::LuminanceY, FormatGeneral(kNewLuminanceY, language_));
        plain(F::VerticalX, "0");
        plain(F::VerticalY, "0");
        plain(F::GridSpacingX, FormatGeneral(kNewGridSpacing, language_));
        plain(F::GridSpacingY, FormatGeneral(kNewGridSpacing, language_));
        plain(F::GridPointsX, std::to_string(kNewGridPoints));
        plain(F::GridPointsY, std::to_string(kNewGridPoints));
        gridCountChanged(true);
        gridCountChanged(false);
        c.inUse = true;
    }
    controls_.inUse = true;
    shown_ = slot;
}

void ExteriorZonesState::storeShownZone()
{
    if (shown_ < 0) {
        return;
    }
    ExteriorSlot& c = copies_[static_cast<size_t>(shown_)];
    c = controls_;
    for (int i = 0; i < kExteriorSlotFields; ++i) {
        c.texts[static_cast<size_t>(i)] = fields_[static_cast<size_t>(i)];
    }
    c.inUse = true;
}

void ExteriorZonesState::selectSlot(int slot)
{
    if (slot == shown_ || !inUse(slot)) {
        return;
    }
    storeShownZone();
    showZone(slot);
}

bool ExteriorZonesState::add()
{
    storeShownZone();
    for (int slot = 0; slot < kMaxZones; ++slot) {
        if (!inUse(slot)) {
            showZone(slot);
            return true;
        }
    }
    return false;
}

bool ExteriorZonesState::removeNeedsConfirmation() const
{
    return shown_ >= 0 && study_ != nullptr && study_->zonas.zonas[static_cast<size_t>(shown_)].hasOutline();
}

void ExteriorZonesState::remove()
{
    if (shown_ < 0) {
        return;
    }
    const int removed = shown_;
    copies_[static_cast<size_t>(removed)].inUse = false;
    shown_ = -1;
    int next = -1;
    for (int slot = removed + 1; slot < kMaxZones && next < 0; ++slot) {
        next = inUse(slot) ? slot : -1;
    }
    for (int slot = removed - 1; slot >= 0 && next < 0; --slot) {
        next = inUse(slot) ? slot : -1;
    }
    if (next >= 0) {
        showZone(next);
    } else {
        controls_ = ExteriorSlot();
        for (int i = 0; i < kExteriorSlotFields; ++i) {
            fields_[static_cast<size_t>(i)] = {};
        }
    }
}

// ---- fields -------------------------------------------------------------------------------

void ExteriorZonesState::edit(ExteriorField f, const std::string& text)
{
    const std::string value = f == F::Name ? firstCharacters(text, kMaxZoneName) : text;
    HeldText& h = at(f);
    if (h.shown == value && h.exact.empty()) {
        return;
    }
    h = {value, {}};
    switch (f) {
    case F::Surface:
        at(F::Q0) = {FormatGeneral(standardQ0(value), language_), {}};
        break;
    case F::XMax:
    case F::GridSpacingX:
        gridCountChanged(true);
        break;
    case F::YMax:
    case F::GridSpacingY:
        gridCountChanged(false);
        break;
    default:
        break;
    }
}

// The grid points along an axis follow the drawing area's extent and the interdistance:
// the whole steps that fit, at most 240. Nothing changes while either is not a number
// or the interdistance is not positive.
void ExteriorZonesState::gridCountChanged(bool alongX)
{
    double extent = 0;
    double step = 0;
    if (!number(at(alongX ? F::XMax : F::YMax), extent) ||
        !number(at(alongX ? F::GridSpacingX : F::GridSpacingY), step) || step <= 0) {
        return;
    }
    at(alongX ? F::GridPointsX : F::GridPointsY) = {std::to_string(StepCount(extent, step, kMaxGridCells)), {}};
}

ZoneGridPreview ExteriorZonesState::gridPreview() const
{
    ZoneGridPreview p;
    if (study_ == nullptr || shown_ < 0) {
        return p;
    }
    const TZona& zone = study_->zonas.zonas[static_cast<size_t>(shown_)];
    double typedX = 0, typedY = 0, xmax = 0, ymax = 0;
    if (zone.outline.size() < 3 || !number(field(F::GridSpacingX), typedX) ||
        !number(field(F::GridSpacingY), typedY)) {
        return p;
    }
    // The extent as the grid build measures it: the outline's box in its own frame.
    TZona frame;
    frame.outline = zone.outline;
    frame.gridSpacingX = typedX;
    frame.gridSpacingY = typedY;
    computeFrame(frame);
    p.width = static_cast<double>(frame.bboxMax.x) - frame.bboxMin.x;
    p.height = static_cast<double>(frame.bboxMax.y) - frame.bboxMin.y;
    if (study_->method == CalcMethod::En13201) {
        enAreaGridCounts(frame, p.nx, p.ny);
    } else {
        p.nx = gridCellsFor(static_cast<int>(numberOf(field(F::GridPointsX))));
        p.ny = gridCellsFor(static_cast<int>(numberOf(field(F::GridPointsY))));
    }
    p.dx = p.width / p.nx;
    p.dy = p.height / p.ny;
    p.known = true;
    p.coarser = (typedX > 0 && p.dx > typedX * kCoarserTolerance) || (typedY > 0 && p.dy > typedY * kCoarserTolerance);
    if (number(field(F::XMax), xmax) && number(field(F::YMax), ymax)) {
        // The drawing area runs from the origin to its maximum corner.
        p.cut = frame.bboxMax.x > xmax + 1e-6 || frame.bboxMax.y > ymax + 1e-6 || frame.bboxMin.x < -1e-6 ||
                frame.bboxMin.y < -1e-6;
    }
    return p;
}

std::string ExteriorZonesState::effectiveSpacingText() const
{
    const ZoneGridPreview p = gridPreview();
    if (!p.known) {
        return {};
    }
    return FormatText(kTextEffective, {FormatNumber(p.dx, 2, language_), FormatNumber(p.dy, 2, language_)});
}

std::string ExteriorZonesState::gridWarning() const
{
    const ZoneGridPreview p = gridPreview();
    if (!p.known || study_->method == CalcMethod::En13201) {
        return {}; // that method's grid follows the zone, not the drawing area
    }
    std::string warning;
    if (p.cut) {
        warning = FormatText(kTextAreaCutsZone,
                             {FormatNumber(p.width, 2, language_), FormatNumber(p.height, 2, language_)});
    }
    if (p.coarser) {
        warning += (warning.empty() ? "" : "\n") +
                   FormatText(kTextGridCoarser, {FormatNumber(p.dx, 2, language_), FormatNumber(p.dy, 2, language_),
                                                 field(F::GridSpacingX).shown, field(F::GridSpacingY).shown});
    }
    return warning;
}

void ExteriorZonesState::setCalculate(bool calculate)
{
    controls_.calculate = calculate;
}

void ExteriorZonesState::setAlongX(bool along)
{
    controls_.alongX = along;
}

void ExteriorZonesState::setAlongY(bool along)
{
    controls_.alongY = along;
}

void ExteriorZonesState::chooseColourItem(int item)
{
    colourItem_ = std::clamp(item, 0, kExteriorColourItems - 1);
}

void ExteriorZonesState::setColour(Colour colour)
{
    if (shown_ >= 0) {
        controls_.colours[static_cast<size_t>(colourItem_)] = colour;
    }
}

Colour ExteriorZonesState::shownColour(int item) const
{
    return controls_.colours[static_cast<size_t>(std::clamp(item, 0, kExteriorColourItems - 1))];
}

// ---- OK ---------------------------------------------------------------------------------

ExteriorResult ExteriorZonesState::validate(int slot, const std::string& pavementsDir) const
{
    const ExteriorSlot& c = copies_[static_cast<size_t>(slot)];
    if (!c.inUse || !c.calculate) {
        return {};
    }
    const std::string zone = zoneLabel(slot, c[F::Name].value());
    const auto refuse = [&](F f, int text) { return refusal(slot, zone, f, TextOf(text)); };
    double v = 0;
    for (F f : {F::LuminanceX, F::LuminanceY, F::VerticalX, F::VerticalY}) {
        if (!number(c[f], v)) {
            return refuse(f, kTextNotNumber);
        }
    }
    // The interdistances are stored with the zone; the grid points follow from them.
    for (F f : {F::GridSpacingX, F::GridSpacingY}) {
        if (!number(c[f], v)) {
            return refuse(f, kTextNotNumber);
        }
        if (v < 0) {
            return refuse(f, kTextNotPositive);
        }
    }
    for (F f : {F::GridPointsX, F::GridPointsY}) {
        if (!number(c[f], v) || v != std::trunc(v)) {
            return refuse(f, kTextNotWholePositive);
        }
    }
    for (F f : {F::GridPointsX, F::GridPointsY}) {
        number(c[f], v);
        if (v <= 0) {
            return refuse(f, kTextNotPositive);
        }
        if (v > kMaxGridCells) {
            return refusal(slot, zone, f, TextOf(kTextTooManyPoints) + std::to_string(kMaxGridCells));
        }
    }
    const std::string surface = pavementsDir + c[F::Surface].value() + ".TAB";
    std::error_code ec;
    if (c[F::Surface].value().find_first_of("/\\") != std::string::npos ||
        !std::filesystem::is_regular_file(surface, ec)) {
        return refusal(slot, zone, F::Surface, TextOf(kTextCannotOpen) + ": " + surface);
    }
    if (!number(c[F::Q0], v)) {
        return refuse(F::Q0, kTextNotNumber);
    }
    if (v <= 0) {
        return refuse(F::Q0, kTextNotPositive);
    }
    if (v > 1) {
        return refuse(F::Q0, kTextAboveOne);
    }
    return {};
}

ExteriorResult ExteriorZonesState::accept(const std::string& pavementsDir)
{
    storeShownZone();
    if (shown_ < 0 || study_ == nullptr) {
        return {false, -1, F::Name, TextOf(kTextNoZone)};
    }
    selected_ = shown_;

    // The drawing area belongs to the study: a refusal keeps the zone shown.
    const std::string area = bare(TextOf(kTextDrawingArea));
    double v = 0;
    for (F f : {F::XMax, F::YMax}) {
        if (!number(field(f), v)) {
            return refusal(shown_, area, f, TextOf(kTextNotNumber));
        }
    }
    for (F f : {F::XMax, F::YMax}) {
        number(field(f), v);
        if (v <= 0) {
            return refusal(shown_, area, f, TextOf(kTextNotPositive));
        }
    }
    if (!number(field(F::GridStep), v)) {
        return refusal(shown_, area, F::GridStep, TextOf(kTextNotNumber));
    }
    if (v <= 0) {
        return refusal(shown_, area, F::GridStep, TextOf(kTextNotPositive));
    }

    for (int slot = 0; slot < kMaxZones; ++slot) {
        ExteriorResult r = validate(slot, pavementsDir);
        if (!r.ok) {
            selected_ = slot;
            if (slot != shown_) {
                showZone(slot);
            }
            return r;
        }
    }
    apply(pavementsDir);
    return {};
}

void ExteriorZonesState::apply(const std::string& pavementsDir)
{
    TZonas& zones = study_->zonas;
    for (int slot = 0; slot < kMaxZones; ++slot) {
        const ExteriorSlot& c = copies_[static_cast<size_t>(slot)];
        TZona& z = zones.zonas[static_cast<size_t>(slot)];
        if (!c.inUse) {
            // A zone removed here is emptied, its class with it.
            resetZones(zones, slot, {});
            z.name.clear();
            z.requirements = ZoneRequirements();
            continue;
        }
        z.name = c[F::Name].value();
        if (c.calculate) {
            z.observer.x = static_cast<float>(numberOf(c[F::LuminanceX]));
            z.observer.y = static_cast<float>(numberOf(c[F::LuminanceY]));
            z.verticalObserver.x = static_cast<float>(numberOf(c[F::VerticalX]));
            z.verticalObserver.y = static_cast<float>(numberOf(c[F::VerticalY]));
            z.verticalAlongX = c.alongX;
            z.verticalAlongY = c.alongY;
            z.requestedNx = static_cast<int>(numberOf(c[F::GridPointsX]));
            z.requestedNy = static_cast<int>(numberOf(c[F::GridPointsY]));
            z.gridSpacingX = numberOf(c[F::GridSpacingX]);
            z.gridSpacingY = numberOf(c[F::GridSpacingY]);
            z.q0 = static_cast<float>(numberOf(c[F::Q0]));
            setZoneSurface(zones, slot, pavementsDir + c[F::Surface].value());
        }
        z.calculate = c.calculate;
        setColours(z, c.colours);
        z.active = true;
        if (z.hasOutline()) {
            buildGrid(z);
        }
    }
    TSuperficie& surface = study_->superficie;
    surface.areaMin = TVector();
    surface.areaMax = TVector(static_cast<float>(numberOf(field(F::XMax))),
                              static_cast<float>(numberOf(field(F::YMax))), 0);
    surface.gridStep = static_cast<float>(numberOf(field(F::GridStep)));
    updateBounds(zones);
}

} // namespace norvak
