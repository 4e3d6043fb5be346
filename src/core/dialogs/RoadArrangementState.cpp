#include "core/dialogs/RoadArrangementState.h"

#include "core/app/Control.h"
#include "core/app/Numbers.h"
#include "core/model/Estudio.h"
#include "core/photometry/Catalogue.h"
#include "core/photometry/Tabla.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>

namespace norvak {

namespace {

using T = ArrangementText;

// The record member each text field is kept in, and the display pattern of a number
// read from the study (decimals; -1 shows the text as it is).
struct TextMember
{
    ArrangementText text;
    std::string ZoneArrangement::*member;
    int decimals;
};

constexpr TextMember kMembers[] = {
    {T::Surface, &ZoneArrangement::surface, -1},
    {T::Q0, &ZoneArrangement::q0, 2},
    {T::Width, &ZoneArrangement::width, 2},
    {T::ObserverX, &ZoneArrangement::observerX, 2},
    {T::ObserverY, &ZoneArrangement::observerY, 2},
    {T::Spacing, &ZoneArrangement::spacing, 2},
    {T::InitialDistance, &ZoneArrangement::initialDistance, 2},
    {T::LaneCount, &ZoneArrangement::laneCount, -1},
    {T::Height, &ZoneArrangement::height, 2},
    {T::Arm, &ZoneArrangement::arm, 2},
    {T::Tilt, &ZoneArrangement::tilt, 0},
    {T::Maintenance, &ZoneArrangement::maintenance, 2},
    {T::Flux, &ZoneArrangement::flux, 2},
    {T::FactorF, &ZoneArrangement::factorF, -1},
    {T::Setback, &ZoneArrangement::setback, 2},
    {T::LuminaireCode, &ZoneArrangement::luminaireCode, -1},
    {T::Family, &ZoneArrangement::family, -1},
    {T::Lamp, &ZoneArrangement::lamp, -1},
    {T::Description, &ZoneArrangement::description, -1},
    {T::Scheme, &ZoneArrangement::scheme, -1},
    {T::Polar, &ZoneArrangement::polar, -1},
    {T::PhotometricFile, &ZoneArrangement::photometricFile, -1},
    {T::Photo, &ZoneArrangement::photo, -1},
    {T::DimX, &ZoneArrangement::dimX, -1},
    {T::DimY, &ZoneArrangement::dimY, -1},
    {T::DimZ, &ZoneArrangement::dimZ, -1},
    {T::PowerText, &ZoneArrangement::powerText, -1},
    {T::GridPointsY, &ZoneArrangement::gridPointsY, 0},
    {T::GridSpacingX, &ZoneArrangement::gridSpacingX, 2},
    {T::GridSpacingY, &ZoneArrangement::gridSpacingY, 2},
    {T::Name, &ZoneArrangement::name, -1},
    {T::Rotation, &ZoneArrangement::rotation, 0},
};
static_assert(std::size(kMembers) == kArrangementTexts);

// The luminaire texts: what the luminaire database fills and "Sin puntos de luz" empties.
constexpr ArrangementText kLuminaireTexts[] = {
    T::LuminaireCode, T::Family, T::Lamp, T::Description, T::Scheme, T::Polar, T::PhotometricFile,
    T::Photo,         T::DimX,   T::DimY, T::DimZ,        T::PowerText, T::FactorF,
};

// The fields a slot without light points shows fixed values in, and those values
// (decimals of their pattern).
struct RowDefault
{
    ArrangementText text;
    double value;
    int decimals;
};
constexpr RowDefault kNoRowDefaults[] = {
    {T::Setback, 0.4, 2}, {T::Height, 0, 2}, {T::Arm, 0, 2}, {T::Tilt, 0, 0}, {T::Maintenance, 1, 2}, {T::Flux, 0, 2},
    {T::Rotation, 0, 0},
};

// A slot's number field read as the dialog reads it.
bool number(const HeldText& text, double& value)
{
    return TryParseDouble(text.value(), value);
}

bool hasRowCode(const std::string& code)
{
    return code.empty() || code.front() != 'S';
}

std::array<Colour, kZoneColourItems> coloursOf(const ZoneArrangement& r)
{
    return {r.colFill, r.colBorder, r.colLanes, r.colCurves, r.colNumbers, r.colMax, r.colMin};
}

ArrangementResult refuse(int slot, const ArrangementSlot& c, ArrangementField field, const std::string& text)
{
    return arrangementRefusal(slot, c[T::Name].value(), field, text);
}

} // namespace

ZoneArrangement recordOf(const ArrangementSlot& slot)
{
    ZoneArrangement r;
    r.inUse = slot.inUse;
    for (const TextMember& m : kMembers) {
        r.*m.member = slot[m.text].value();
    }
    r.code = slot.code;
    r.direction = slot.direction;
    r.length = slot.length.value();
    r.totalPower = slot.totalPower;
    r.colFill = slot.colours[0];
    r.colBorder = slot.colours[1];
    r.colLanes = slot.colours[2];
    r.colCurves = slot.colours[3];
    r.colNumbers = slot.colours[4];
    r.colMax = slot.colours[5];
    r.colMin = slot.colours[6];
    return r;
}

HeldText heldNumber(const std::string& exact, int decimals, int language)
{
    double v = 0;
    if (decimals < 0 || !TryParseDouble(exact, v)) {
        return {exact, {}};
    }
    HeldText h{FormatNumber(v, decimals, language), exact};
    double shown = 0;
    if (TryParseDouble(h.shown, shown) && shown == v) {
        h.exact.clear();
    }
    return h;
}

ArrangementSlot slotOf(const ZoneArrangement& record, int language)
{
    ArrangementSlot s;
    s.inUse = record.inUse;
    for (const TextMember& m : kMembers) {
        s[m.text] = heldNumber(record.*m.member, m.decimals, language);
    }
    s.code = record.code;
    s.direction = record.direction;
    s.length = heldNumber(record.length, 2, language);
    s.totalPower = record.totalPower;
    s.colours = coloursOf(record);
    return s;
}

double standardQ0(const std::string& surface)
{
    if (surface == "R1") {
        return 0.10;
    }
    if (surface == "R2" || surface == "R3") {
        return 0.07;
    }
    return surface == "R4" ? 0.08 : 0;
}

ArrangementResult validateSlot(int slot, const ArrangementSlot& c, const std::string& nxText,
                               const ArrangementChecks& checks)
{
    if (!c.inUse) {
        return {};
    }
    using F = ArrangementField;
    const bool row = hasRowCode(c.code);
    const auto notNumber = [&](ArrangementField field) { return refuse(slot, c, field, TextOf(1008)); };
    const auto notPositive = [&](ArrangementField field) { return refuse(slot, c, field, TextOf(1009)); };
    const auto tooMany = [&](ArrangementField field) {
        return refuse(slot, c, field, TextOf(1020) + std::to_string(kMaxGridCells));
    };

    double width = 0;
    if (!number(c[T::Width], width)) {
        return notNumber(F::Width);
    }
    struct RowNumber
    {
        ArrangementText text;
        ArrangementField field;
        double value = 0;
    };
    RowNumber rowNumbers[] = {{T::Spacing, F::Spacing},         {T::InitialDistance, F::InitialDistance},
                              {T::Height, F::Height},           {T::Arm, F::Arm},
                              {T::Tilt, F::Tilt},               {T::Maintenance, F::Maintenance},
                              {T::Flux, F::Flux},               {T::Setback, F::Setback}};
    if (row) {
        for (RowNumber& n : rowNumbers) {
            if (!number(c[n.text], n.value)) {
                return notNumber(n.field);
            }
        }
        double rotation = 0;
        if (!c[T::Rotation].value().empty() && !number(c[T::Rotation], rotation)) {
            return notNumber(F::Rotation);
        }
    }
    double q0 = 0;
    double observerX = 0;
    double observerY = 0;
    if (!number(c[T::Q0], q0)) {
        return notNumber(F::Q0);
    }
    if (!number(c[T::ObserverX], observerX)) {
        return notNumber(F::ObserverX);
    }
    if (!number(c[T::ObserverY], observerY)) {
        return notNumber(F::ObserverY);
    }
    double nx = 1;
    double ny = 0;
    if (!nxText.empty() && (!TryParseDouble(nxText, nx) || nx != std::trunc(nx))) {
        return refuse(slot, c, F::GridSpacingX, TextOf(1021));
    }
    if (!number(c[T::GridPointsY], ny) || ny != std::trunc(ny)) {
        return refuse(slot, c, F::GridPointsY, TextOf(1021));
    }

    const std::string surface = checks.settings.pavementsDir + c[T::Surface].value() + ".TAB";
    if (!std::filesystem::is_regular_file(surface)) {
        return refuse(slot, c, F::Surface, TextOf(1012) + ": " + surface);
    }

    if (row) {
        const std::string& code = c[T::LuminaireCode].value();
        if (!checks.luminaireExists || !checks.luminaireExists(code)) {
            ArrangementResult r = refuse(slot, c, F::LuminaireCode, TextOf(1005));
            r.caption = "Error";
            return r;
        }
        const std::string table = checks.settings.luminairesDir + c[T::PhotometricFile].value();
        if (c[T::PhotometricFile].value().empty() || !std::filesystem::is_regular_file(table)) {
            return refuse(slot, c, F::PhotometricFile, TextOf(1012) + ": " + table);
        }
        TablaCache cache;
        std::string why;
        if (acquireTable(cache, table, checks.settings.owner, &why) == nullptr) {
            return refuse(slot, c, F::PhotometricFile,
                          TextOf(1012) + ":\n\n " + table + "\n\n " + TextOf(1022));
        }
        releaseTable(cache, fileNameOf(table));

        const double spacing = rowNumbers[0].value;
        const double initial = rowNumbers[1].value;
        if (spacing <= 0) {
            return notPositive(F::Spacing);
        }
        if (initial < 0) {
            return notPositive(F::InitialDistance);
        }
        if (initial > spacing) {
            return refuse(slot, c, F::InitialDistance, TextOf(5400));
        }
        if (rowNumbers[5].value <= 0) {
            return notPositive(F::Maintenance);
        }
        if (rowNumbers[5].value > 1) {
            return refuse(slot, c, F::Maintenance, TextOf(5402));
        }
        if (rowNumbers[6].value <= 0) {
            return notPositive(F::Flux);
        }
        if (rowNumbers[2].value <= 0) {
            return notPositive(F::Height);
        }
    }

    if (width <= 0) {
        return notPositive(F::Width);
    }
    if (q0 <= 0) {
        return notPositive(F::Q0);
    }
    if (observerX < 0) {
        return notPositive(F::ObserverX);
    }
    // NX is read-only: the X interdistance it follows is the field to mend.
    if (nx <= 0) {
        return notPositive(F::GridSpacingX);
    }
    if (nx > kMaxGridCells) {
        return tooMany(F::GridSpacingX);
    }
    if (ny <= 0) {
        return notPositive(F::GridPointsY);
    }
    if (ny > kMaxGridCells) {
        return tooMany(F::GridPointsY);
    }
    return {};
}

// ---- the state ------------------------------------------------------------------------

std::string RoadArrangementState::pattern(double value, int decimals) const
{
    return FormatNumber(value, decimals, language_);
}

void RoadArrangementState::setNumber(ArrangementText field, double value, int decimals)
{
    // Values are kept to the precision of the model's numbers.
    controls_[field] = heldNumber(fmt::format("{}", static_cast<float>(value)), decimals, language_);
}

std::string RoadArrangementState::slotName(int slot) const
{
    if (slot < 0 || slot >= kMaxZones) {
        return {};
    }
    return study_ != nullptr ? study_->zonas.zonas[static_cast<size_t>(slot)].name
                             : copies_[static_cast<size_t>(slot)][T::Name].value();
}

std::string RoadArrangementState::caption() const
{
    return shown_ < 0 ? TextOf(400) : TextOf(400) + " - " + controls_[T::Name].shown;
}

bool RoadArrangementState::upperSide(RowKind kind) const
{
    return kind == RowKind::Staggered ? staggeredUpper_ : unilateralUpper_;
}

bool RoadArrangementState::pictureShown() const
{
    return kind_ != RowKind::None && !controls_[T::Photo].value().empty();
}

Colour RoadArrangementState::shownColour(int item) const
{
    if (shown_ < 0 || item < 0 || item >= kZoneColourItems) {
        return kNoColour;
    }
    return copies_[static_cast<size_t>(shown_)].colours[static_cast<size_t>(item)];
}

void RoadArrangementState::activate(TEstudio& study, int language)
{
    language_ = language;
    study_ = &study;
    nameChanged_ = false;
    ready_ = false;
    totalWidth_ = "0";
    shown_ = -1;
    selected_ = -1;
    controls_ = ArrangementSlot();
    kind_ = RowKind::None;
    length_ = {};

    const StudyArrangement arrangement = arrangementFromStudy(study);
    int first = -1;
    for (int slot = 0; slot < kMaxZones; ++slot) {
        ArrangementSlot& copy = copies_[static_cast<size_t>(slot)];
        copy = slotOf(arrangement.records[static_cast<size_t>(slot)], language);
        ticked_[static_cast<size_t>(slot)] = copy.inUse;
        if (copy.inUse && first < 0) {
            first = slot;
        }
    }
    nx_ = heldNumber(arrangement.nx, 0, language);
    maintenance_ = study.zonas.maintenance;
    // An observer standing in the middle of its zone follows it; one elsewhere was placed
    // by the user. The file keeps three decimals, so a middle read back lies within
    // half a millimetre of the computed one.
    double y0 = 0;
    for (int slot = kMaxZones - 1; slot >= 0; --slot) {
        ArrangementSlot& copy = copies_[static_cast<size_t>(slot)];
        double width = 0;
        double observer = 0;
        if (!copy.inUse || !number(copy[T::Width], width)) {
            continue;
        }
        copy.observerFollows =
            number(copy[T::ObserverY], observer) && std::abs(observer - (y0 + width / 2)) <= 1e-3;
        y0 += width;
    }

    if (first >= 0) {
        if (preselected_ >= 0 && preselected_ < kMaxZones) {
            first = preselected_;
        }
        selected_ = first;
        showZone(first);
        shown_ = first;
        refreshControls(ticked_[static_cast<size_t>(first)]);
    } else {
        refreshControls(false);
    }
    preselected_ = -1;
    ready_ = true;
}

void RoadArrangementState::selectSlot(int slot)
{
    if (slot < 0 || slot >= kMaxZones) {
        return;
    }
    selected_ = slot;
    // The shown slot is stored even when it is chosen again, so that showing it anew
    // shows what was typed.
    if (shown_ >= 0 && ticked_[static_cast<size_t>(shown_)]) {
        storeShownZone();
    }
    ready_ = false;
    showZone(slot);
    shown_ = slot;
    ready_ = true;
    refreshControls(ticked_[static_cast<size_t>(slot)]);
}

void RoadArrangementState::setTicked(int slot, bool ticked)
{
    if (slot < 0 || slot >= kMaxZones) {
        return;
    }
    selected_ = slot;
    ticked_[static_cast<size_t>(slot)] = ticked;
    if (shown_ >= 0 && shown_ != slot && ticked_[static_cast<size_t>(shown_)]) {
        storeShownZone();
    }
    int show = slot;
    if (!ticked) {
        copies_[static_cast<size_t>(slot)].inUse = false;
        const auto firstTicked = std::find(ticked_.begin(), ticked_.end(), true);
        show = firstTicked != ticked_.end() ? static_cast<int>(firstTicked - ticked_.begin()) : slot;
        selected_ = show;
    }
    if (show != shown_ || !ticked) {
        ready_ = false;
        showZone(show);
        shown_ = show;
        ready_ = true;
    }
    refreshControls(ticked_[static_cast<size_t>(show)]);
}

void RoadArrangementState::followObservers()
{
    // From the lowest slot up: each zone in use starts where the ones below it end.
    double y0 = 0;
    for (int slot = kMaxZones - 1; slot >= 0; --slot) {
        ArrangementSlot& c = copies_[static_cast<size_t>(slot)];
        const bool shown = slot == shown_;
        if (shown ? !ticked_[static_cast<size_t>(slot)] : !c.inUse) {
            continue;
        }
        double width = 0;
        if (!number(shown ? controls_[T::Width] : c[T::Width], width)) {
            return;
        }
        if (c.observerFollows) {
            const HeldText middle = heldNumber(fmt::format("{}", static_cast<float>(y0 + width / 2)), 1, language_);
            c[T::ObserverY] = middle;
            if (shown) {
                controls_[T::ObserverY] = middle;
            }
        }
        y0 += width;
    }
}

void RoadArrangementState::showZone(int slot)
{
    // The handlers below work on the slot being shown.
    shown_ = slot;
    const ArrangementSlot& c = copies_[static_cast<size_t>(slot)];
    controls_[T::Name] = {slotName(slot), {}};

    if (c.inUse) {
        controls_[T::Surface] = c[T::Surface];
        surfaceChanged();
        controls_[T::Q0] = c[T::Q0];
        if (!hasRowCode(c.code)) {
            setNumber(T::Spacing, 20, 2);
            setNumber(T::InitialDistance, 0, 2);
            for (const RowDefault& d : kNoRowDefaults) {
                setNumber(d.text, d.value, d.decimals);
            }
        } else {
            for (const ArrangementText t : {T::Spacing, T::InitialDistance, T::Setback, T::Height, T::Arm, T::Tilt,
                                            T::Maintenance, T::Flux, T::Rotation}) {
                controls_[t] = c[t];
            }
            // A row from before rotations were kept is not turned.
            if (controls_[T::Rotation].value().empty()) {
                setNumber(T::Rotation, 0, 0);
            }
        }
        controls_[T::Width] = c[T::Width];
        controls_[T::ObserverX] = c[T::ObserverX];
        controls_[T::ObserverY] = c[T::ObserverY];
        secondDirection_ = c.direction == "1";
        controls_[T::LaneCount] =
            slot == kCarriagewayUpper || slot == kCarriagewayLower ? c[T::LaneCount] : HeldText{"0", {}};
        for (const ArrangementText t : kLuminaireTexts) {
            controls_[t] = c[t];
        }
        controls_.totalPower = c.totalPower;
        setRowKindFromCode(c.code);
        kindChanged();
        controls_[T::GridPointsY] = c[T::GridPointsY];
        controls_[T::GridSpacingX] = c[T::GridSpacingX];
        controls_[T::GridSpacingY] = c[T::GridSpacingY];
        gridXChanged();
        gridYChanged();
    } else {
        controls_[T::Surface] = {"R3", {}};
        surfaceChanged();
        setNumber(T::ObserverX, 60, 2);
        setNumber(T::ObserverY, 2.5, 2);
        controls_[T::GridPointsY] = {"20", {}};
        const double width = slot == 0 || slot == 4 ? 4 : slot == 2 ? 2 : 10;
        setNumber(T::Width, width, 2);
        setNumber(T::Setback, 0.4, 2);
        setNumber(T::Spacing, 20, 2);
        setNumber(T::InitialDistance, 0, 2);
        controls_[T::LaneCount] = {"2", {}};
        secondDirection_ = true;
        setNumber(T::GridSpacingX, 1, 2);
        setNumber(T::GridSpacingY, 1, 2);
        if (study_ != nullptr) {
            copies_[static_cast<size_t>(slot)].direction =
                std::to_string(study_->zonas.zonas[static_cast<size_t>(slot)].direction);
        }
        kind_ = RowKind::None;
        kindChanged();
        // Setting the width recomputes the observer's y and the grid across the zone.
        widthChanged();
        gridXChanged();
    }
    // Zones ticked or widened since this one was stored may have moved it.
    followObservers();
    updateTotalWidth();
}

void RoadArrangementState::storeShownZone()
{
    if (shown_ < 0) {
        return;
    }
    ArrangementSlot& c = copies_[static_cast<size_t>(shown_)];
    c.inUse = true;
    for (const ArrangementText t :
         {T::Name, T::ObserverX, T::ObserverY, T::Q0, T::Surface, T::Width, T::GridPointsY, T::GridSpacingX,
          T::GridSpacingY, T::Spacing, T::InitialDistance, T::LaneCount, T::Setback}) {
        c[t] = controls_[t];
    }
    c.length = length_;
    c.direction = secondDirection_ ? "1" : "2";
    c.code = rowCode();
    const bool row = kind_ != RowKind::None;
    for (const ArrangementText t : kLuminaireTexts) {
        c[t] = row ? controls_[t] : HeldText{};
    }
    for (const ArrangementText t : {T::Flux, T::Maintenance, T::Height, T::Arm, T::Tilt, T::Rotation}) {
        c[t] = row ? controls_[t] : HeldText{};
    }
    c.totalPower = row ? controls_.totalPower : 0;
}

std::string RoadArrangementState::rowCode() const
{
    switch (kind_) {
    case RowKind::None:
        return "S";
    case RowKind::Unilateral:
        return unilateralUpper_ ? "US" : "UI";
    case RowKind::Bilateral:
        return "B";
    case RowKind::Staggered:
        return staggeredUpper_ ? "TS" : "TI";
    case RowKind::Central:
        break;
    }
    return "C";
}

void RoadArrangementState::setRowKindFromCode(const std::string& code)
{
    const char first = code.empty() ? 'C' : code.front();
    const char second = code.size() > 1 ? code[1] : ' ';
    switch (first) {
    case 'S':
        kind_ = RowKind::None;
        break;
    case 'U':
        kind_ = RowKind::Unilateral;
        if (second == 'S' || second == 'I') {
            unilateralUpper_ = second == 'S';
        }
        break;
    case 'B':
        kind_ = RowKind::Bilateral;
        break;
    case 'T':
        kind_ = RowKind::Staggered;
        if (second == 'S' || second == 'I') {
            staggeredUpper_ = second == 'S';
        }
        break;
    default:
        kind_ = RowKind::Central;
        break;
    }
}

void RoadArrangementState::chooseRowKind(RowKind kind)
{
    kind_ = kind;
    kindChanged();
}

void RoadArrangementState::kindChanged()
{
    if (kind_ == RowKind::None) {
        for (const ArrangementText t : kLuminaireTexts) {
            controls_[t] = {};
        }
        controls_.totalPower = 0;
        for (const RowDefault& d : kNoRowDefaults) {
            setNumber(d.text, d.value, d.decimals);
        }
    }
    lengthChanged();
}

void RoadArrangementState::setUpperSide(RowKind kind, bool upper)
{
    if (kind == RowKind::Staggered) {
        staggeredUpper_ = upper;
    } else if (kind == RowKind::Unilateral) {
        unilateralUpper_ = upper;
    }
}

void RoadArrangementState::setSecondDirection(bool second)
{
    secondDirection_ = second;
}

void RoadArrangementState::setColour(Colour colour)
{
    if (shown_ >= 0 && colourItem_ >= 0 && colourItem_ < kZoneColourItems) {
        copies_[static_cast<size_t>(shown_)].colours[static_cast<size_t>(colourItem_)] = colour;
    }
}

void RoadArrangementState::edit(ArrangementText field, const std::string& text)
{
    HeldText& h = controls_[field];
    if (h.shown == text) {
        return;
    }
    h = {text, {}};
    switch (field) {
    case T::Width:
        widthChanged();
        break;
    case T::InitialDistance:
        widthChanged();
        lengthChanged();
        break;
    case T::Spacing:
        lengthChanged();
        break;
    case T::ObserverY:
        if (shown_ >= 0) {
            copies_[static_cast<size_t>(shown_)].observerFollows = false;
        }
        break;
    case T::GridSpacingX:
        gridXChanged();
        break;
    case T::GridSpacingY:
        gridYChanged();
        break;
    case T::Surface:
        surfaceChanged();
        break;
    case T::Name:
        if (shown_ >= 0 && study_ != nullptr) {
            study_->zonas.zonas[static_cast<size_t>(shown_)].name = text;
            copies_[static_cast<size_t>(shown_)][T::Name] = h;
            nameChanged_ = true;
        }
        break;
    default:
        break;
    }
}

void RoadArrangementState::surfaceChanged()
{
    setNumber(T::Q0, standardQ0(controls_[T::Surface].value()), 2);
}

void RoadArrangementState::widthChanged()
{
    if (shown_ < 0) {
        return;
    }
    double y0 = 0;
    for (int slot = shown_ + 1; slot < kMaxZones; ++slot) {
        const ArrangementSlot& c = copies_[static_cast<size_t>(slot)];
        double w = 0;
        if (!c.inUse) {
            continue;
        }
        if (!number(c[T::Width], w)) {
            return;
        }
        y0 += w;
    }
    double width = 0;
    if (!number(controls_[T::Width], width)) {
        return;
    }
    setNumber(T::ObserverY, y0 + width / 2, 1);
    copies_[static_cast<size_t>(shown_)][T::ObserverY] = controls_[T::ObserverY];
    copies_[static_cast<size_t>(shown_)].observerFollows = true;
    const double across = std::clamp(std::trunc(width), 1.0, static_cast<double>(kMaxGridCells));
    controls_[T::GridPointsY] = {std::to_string(static_cast<int>(across)), {}};
    updateTotalWidth();
    gridYChanged();
}

void RoadArrangementState::updateTotalWidth()
{
    double total = 0;
    for (int slot = 0; slot < kMaxZones; ++slot) {
        const bool shown = slot == shown_;
        if (shown ? !ticked_[static_cast<size_t>(slot)] : !copies_[static_cast<size_t>(slot)].inUse) {
            continue;
        }
        double w = 0;
        if (!number(shown ? controls_[T::Width] : copies_[static_cast<size_t>(slot)][T::Width], w)) {
            return;
        }
        total += w;
    }
    totalWidth_ = pattern(total, 1);
}

void RoadArrangementState::lengthChanged()
{
    double length = 0;
    if (shown_ >= 0 && kind_ != RowKind::None) {
        double spacing = 0;
        double initial = 0;
        if (!number(controls_[T::Spacing], spacing) || !number(controls_[T::InitialDistance], initial)) {
            return;
        }
        length = std::max({length, spacing, initial});
    }
    for (int slot = 0; slot < kMaxZones; ++slot) {
        const ArrangementSlot& c = copies_[static_cast<size_t>(slot)];
        if (slot == shown_ || !c.inUse || !hasRowCode(c.code)) {
            continue;
        }
        double spacing = 0;
        double initial = 0;
        if (!number(c[T::Spacing], spacing) || !number(c[T::InitialDistance], initial)) {
            return;
        }
        length = std::max({length, spacing, initial});
    }
    length_ = heldNumber(fmt::format("{}", static_cast<float>(length)), 1, language_);
    gridXChanged();
}

void RoadArrangementState::gridXChanged()
{
    double dx = 0;
    double length = 0;
    if (length_.shown.empty() || !number(controls_[T::GridSpacingX], dx) || !number(length_, length) || dx <= 0) {
        return;
    }
    const double nx = std::min(std::trunc(length / dx), static_cast<double>(kMaxGridCells));
    nx_ = {std::to_string(static_cast<int>(nx)), {}};
}

void RoadArrangementState::gridYChanged()
{
    double dy = 0;
    double width = 0;
    if (!number(controls_[T::GridSpacingY], dy) || !number(controls_[T::Width], width) || dy <= 0) {
        return;
    }
    const double ny = std::min(std::trunc(width / dy), static_cast<double>(kMaxGridCells));
    controls_[T::GridPointsY] = {std::to_string(static_cast<int>(ny)), {}};
}

void RoadArrangementState::setLuminaire(const CatalogueRow& row)
{
    giveLuminaire(*this, row, language_);
}

std::string RoadArrangementState::luminaireCode() const
{
    return controls_[T::LuminaireCode].value();
}

std::string RoadArrangementState::heightText() const
{
    return controls_[T::Height].value();
}

namespace {

// A number as the luminaire window shows it (separator of the language) written with a
// point, as the values read from the study are kept.
std::string withPoint(std::string text)
{
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

} // namespace

void RoadArrangementState::takeLuminaire(const ChosenLuminaire& l)
{
    const std::pair<ArrangementText, const std::string*> texts[] = {
        {T::LuminaireCode, &l.code}, {T::Family, &l.family},   {T::Description, &l.description},
        {T::Lamp, &l.lamp},          {T::PowerText, &l.powerText}, {T::PhotometricFile, &l.photometricFile},
        {T::Photo, &l.photo},        {T::Scheme, &l.scheme},   {T::Polar, &l.polar},
    };
    for (const auto& [field, text] : texts) {
        controls_[field] = {*text, {}};
    }
    const std::pair<ArrangementText, const std::string*> numbers[] = {
        {T::FactorF, &l.factorF}, {T::DimX, &l.dimX}, {T::DimY, &l.dimY}, {T::DimZ, &l.dimZ}};
    for (const auto& [field, text] : numbers) {
        controls_[field] = {withPoint(*text), {}};
    }
    controls_[T::Flux] = heldNumber(withPoint(l.flux), 2, language_);
    float power = 0;
    controls_.totalPower = TryParseNumber(l.totalPower, power) ? power : 0;
}

void RoadArrangementState::takeHeight(const std::string& height)
{
    controls_[T::Height] = heldNumber(withPoint(height), 2, language_);
}

void RoadArrangementState::setMaintenanceText(const std::string& text)
{
    edit(T::Maintenance, text);
}

ArrangementResult RoadArrangementState::currentRecords(ArrangementRecords& records, float& length, int& nx)
{
    if (shown_ >= 0 && ticked_[static_cast<size_t>(shown_)]) {
        storeShownZone();
    }
    followObservers();
    lengthChanged();
    if (shown_ >= 0 && ticked_[static_cast<size_t>(shown_)]) {
        copies_[static_cast<size_t>(shown_)].length = length_;
    }
    for (int slot = 0; slot < kMaxZones; ++slot) {
        records[static_cast<size_t>(slot)] = recordOf(copies_[static_cast<size_t>(slot)]);
    }
    length = 0;
    if (!length_.value().empty() && !TryParseNumber(length_.value(), length)) {
        length = 0;
    }
    float n = 0;
    if (!TryParseNumber(nx_.value(), n) || n != std::trunc(n) || n < 0 || n > 1e6f) {
        const int slot = std::max(shown_, 0);
        return refuse(slot, copies_[static_cast<size_t>(slot)], ArrangementField::GridPointsX, TextOf(1021));
    }
    nx = static_cast<int>(n);
    return {};
}

TEstudio RoadArrangementState::preview(const ColourSet& colours)
{
    TEstudio out;
    ArrangementRecords records;
    float length = 0;
    int nx = 0;
    if (!ready_) {
        resetZones(out.zonas, -1, colours);
        return out;
    }
    currentRecords(records, length, nx);
    buildArrangementPreview(out, records, length, nx, colours);
    return out;
}

ArrangementResult RoadArrangementState::apply(const ArrangementSettings& settings)
{
    if (study_ == nullptr) {
        return {false, -1, ArrangementField::Width, {}, {}};
    }
    return applyTo(*study_, settings);
}

ArrangementResult RoadArrangementState::applyTo(TEstudio& target, const ArrangementSettings& settings)
{
    ArrangementRecords records;
    float length = 0;
    int nx = 0;
    if (ArrangementResult r = currentRecords(records, length, nx); !r.ok) {
        return r;
    }
    return ApplyArrangement(target, records, length, nx, settings);
}

void RoadArrangementState::reactivate(int slot)
{
    if (study_ == nullptr) {
        return;
    }
    const MaintenanceChoices maintenance = maintenance_;
    const bool nameChanged = nameChanged_;
    preselected_ = slot;
    activate(*study_, language_);
    maintenance_ = maintenance;
    nameChanged_ = nameChanged;
}

ArrangementResult RoadArrangementState::accept(const ArrangementChecks& checks)
{
    if (shown_ >= 0 && ticked_[static_cast<size_t>(shown_)]) {
        storeShownZone();
    }
    // Without any row the grid along the road has no length either: say what is missing
    // rather than refuse the grid count.
    const bool anyRow = std::any_of(copies_.begin(), copies_.end(),
                                    [](const ArrangementSlot& c) { return c.inUse && hasRowCode(c.code); });
    if (!anyRow) {
        return {false, -1, ArrangementField::Width, TextOf(1017), "Error"};
    }
    const auto refuseAt = [&](int slot, ArrangementResult r) {
        selected_ = slot;
        ready_ = false;
        showZone(slot);
        shown_ = slot;
        ready_ = true;
        refreshControls(ticked_[static_cast<size_t>(slot)]);
        return r;
    };
    // The grid count along the road is common to every zone and follows the study
    // length and the X interdistance: it is checked after every zone's own fields, so
    // that a spacing of 0 (which leaves no length) is named where it was typed.
    const int gridSlot = shown_ >= 0 && ticked_[static_cast<size_t>(shown_)] ? shown_ : -1;
    for (int slot = 0; slot < kMaxZones; ++slot) {
        ArrangementResult r = validateSlot(slot, copies_[static_cast<size_t>(slot)], {}, checks);
        if (!r.ok) {
            return refuseAt(slot, r);
        }
    }
    for (int slot = 0; slot < kMaxZones; ++slot) {
        const ArrangementSlot& c = copies_[static_cast<size_t>(slot)];
        if (!c.inUse || (gridSlot >= 0 && slot != gridSlot)) {
            continue;
        }
        if (ArrangementResult r = validateSlot(slot, c, nx_.value(), checks); !r.ok) {
            return refuseAt(slot, r);
        }
        break;
    }
    ArrangementResult r = apply(checks.settings);
    if (r.ok) {
        study_->zonas.maintenance = maintenance_;
    }
    return r;
}

} // namespace norvak
