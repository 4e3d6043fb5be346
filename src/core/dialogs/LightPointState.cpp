#include "core/dialogs/LightPointState.h"

#include "core/app/Control.h"
#include "core/app/Numbers.h"
#include "core/model/Estudio.h"
#include "core/photometry/Tabla.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>

namespace norvak {

namespace {

using T = PointText;

// How a number of the point is shown: decimals of its pattern, or -1 for the plain
// decimal form (only the digits it needs).
struct NumberMember
{
    PointText text;
    int decimals;
};

constexpr NumberMember kNumbers[] = {
    {T::X, 2},      {T::Y, 2},          {T::Height, 2}, {T::Arm, 2},   {T::Orientation, 0},
    {T::Tilt, 0},   {T::Maintenance, 2}, {T::Flux, 2},  {T::TotalPower, -1}, {T::DimX, -1},
    {T::DimY, -1},  {T::DimZ, -1},       {T::FactorF, -1},
};

float& numberOf(TPunto& p, PointText t)
{
    switch (t) {
    case T::X:
        return p.base.x;
    case T::Y:
        return p.base.y;
    case T::Height:
        return p.base.z;
    case T::Arm:
        return p.arm;
    case T::Orientation:
        return p.angles.z;
    case T::Tilt:
        return p.angles.y;
    case T::Maintenance:
        return p.maintenance;
    case T::Flux:
        return p.flux;
    case T::TotalPower:
        return p.power;
    case T::DimX:
        return p.dimensions.x;
    case T::DimY:
        return p.dimensions.y;
    case T::DimZ:
        return p.dimensions.z;
    default:
        return p.flashedArea;
    }
}

float numberOf(const TPunto& p, PointText t)
{
    return numberOf(const_cast<TPunto&>(p), t);
}

std::string* textOf(TPunto& p, PointText t)
{
    switch (t) {
    case T::Code:
        return &p.code;
    case T::Family:
        return &p.family;
    case T::Description:
        return &p.description;
    case T::Lamp:
        return &p.lamp;
    case T::PowerText:
        return &p.powerText;
    case T::Photo:
        return &p.photo;
    case T::Scheme:
        return &p.scheme;
    case T::Polar:
        return &p.polar;
    default:
        return nullptr;
    }
}

constexpr PointText kTexts[] = {T::Code, T::Family, T::Description, T::Lamp,
                                T::PowerText, T::Photo, T::Scheme, T::Polar};

std::string tableName(const TPunto& p)
{
    return p.tabla != nullptr ? p.tabla->key() : std::string();
}

// A value in its display pattern with the full value behind it when the pattern
// rounds it. The full value is the shortest text that reads back as the same float.
HeldText held(float value, int decimals, int language)
{
    std::string exact = fmt::format("{}", value);
    if (decimals < 0) {
        std::replace(exact.begin(), exact.end(), '.', DecimalSeparatorFor(language));
        return {exact, {}};
    }
    HeldText h{FormatNumber(value, decimals, language), exact};
    float shown = 0;
    if (TryParseNumber(h.shown, shown) && shown == value) {
        h.exact.clear();
    }
    return h;
}

// A number the database window hands over (already in the language's form).
HeldText heldText(const std::string& text, int decimals, int language)
{
    float v = 0;
    if (text.empty() || !TryParseNumber(text, v)) {
        return {text, {}};
    }
    HeldText h = held(v, decimals, language);
    // The window's own text is the exact value when the pattern rounds it.
    if (!h.exact.empty()) {
        h.exact = text;
    }
    return h;
}

LightPointResult refuse(PointText field, const std::string& text)
{
    return {false, pointFieldCaption(field) + ": " + text, field, true, false};
}

} // namespace

std::string pointFieldCaption(PointText field)
{
    struct Caption
    {
        PointText field;
        int id;
        const char* suffix;
    };
    static constexpr Caption captions[] = {
        {T::X, 201, " X"},       {T::Y, 201, " Y"},   {T::Height, 203, ""},      {T::Arm, 204, ""},
        {T::Orientation, 883, ""}, {T::Tilt, 874, ""}, {T::Maintenance, 209, ""}, {T::Flux, 211, ""},
        {T::Code, 206, ""},
    };
    for (const Caption& c : captions) {
        if (c.field == field) {
            std::string text = TextOf(c.id);
            while (!text.empty() && (text.back() == ':' || text.back() == ' ')) {
                text.pop_back();
            }
            return text + c.suffix;
        }
    }
    return {};
}

int insertLightPoint(TPuntos& points, const TVector& at)
{
    const bool copy = !points.points.empty();
    points.points.emplace_back();
    TPunto& point = points.points.back();
    if (copy) {
        copyPoint(points, point, points.points[points.points.size() - 2]);
        point.base.x = at.x;
        point.base.y = at.y;
    } else {
        resetPoint(point, at);
    }
    orient(point);
    updatePointBounds(points);
    return static_cast<int>(points.points.size()) - 1;
}

bool LightPointState::activate(TEstudio& study, int index, char mode, int language)
{
    const std::vector<TPunto>& points = study.puntos.points;
    if (index < 0 || index >= static_cast<int>(points.size())) {
        study_ = nullptr;
        targets_.clear();
        return false;
    }
    language_ = language;
    study_ = &study;
    index_ = index;
    mode_ = mode;
    maintenance_ = study.zonas.maintenance;

    // The points OK writes: the selection (valid indices, each once) in mode 'M'.
    targets_.clear();
    if (mode != 'A') {
        for (const int i : study.puntos.selection) {
            if (i >= 0 && i < static_cast<int>(points.size()) &&
                std::find(targets_.begin(), targets_.end(), i) == targets_.end()) {
                targets_.push_back(i);
            }
        }
    }
    multiple_ = !targets_.empty();
    if (!multiple_) {
        targets_ = {index};
    }

    const TPunto& shown = points[static_cast<size_t>(index)];
    for (const NumberMember& m : kNumbers) {
        fields_[static_cast<size_t>(m.text)] = held(numberOf(shown, m.text), m.decimals, language);
    }
    for (const PointText t : kTexts) {
        fields_[static_cast<size_t>(t)] = {*textOf(const_cast<TPunto&>(shown), t), {}};
    }
    fields_[static_cast<size_t>(T::PhotometricFile)] = {tableName(shown), {}};

    // A field on which a selected point differs from the shown one is emptied: numbers
    // compared as numbers, texts as texts, the photometric file by its table.
    for (const int i : targets_) {
        const TPunto& other = points[static_cast<size_t>(i)];
        for (const NumberMember& m : kNumbers) {
            if (numberOf(other, m.text) != numberOf(shown, m.text)) {
                fields_[static_cast<size_t>(m.text)] = {};
            }
        }
        for (const PointText t : kTexts) {
            if (*textOf(const_cast<TPunto&>(other), t) != *textOf(const_cast<TPunto&>(shown), t)) {
                fields_[static_cast<size_t>(t)] = {};
            }
        }
        if (other.tabla != shown.tabla) {
            fields_[static_cast<size_t>(T::PhotometricFile)] = {};
        }
    }
    return true;
}

std::string LightPointState::caption() const
{
    // Inserting ('A') and modifying ('M') are named for what they do.
    std::string caption = TextOf(mode_ == 'M' ? 7118 : 200);
    if (multiple_) {
        caption += " (" + std::to_string(targets_.size()) + ")";
    }
    return caption;
}

void LightPointState::edit(PointText t, const std::string& text)
{
    HeldText& h = fields_[static_cast<size_t>(t)];
    if (h.shown != text) {
        h = {text, {}};
    }
}

std::string LightPointState::picturePath(const std::string& photosDir) const
{
    const std::string& photo = field(T::Photo).value();
    return photo.empty() ? std::string() : photosDir + photo;
}

std::string LightPointState::luminaireCode() const
{
    return field(T::Code).value();
}

HeightRule LightPointState::heightRule() const
{
    return lightPointHeightRule(mode_);
}

std::string LightPointState::heightText() const
{
    return field(T::Height).value();
}

void LightPointState::takeLuminaire(const ChosenLuminaire& c)
{
    const auto set = [&](PointText t, const std::string& text) { fields_[static_cast<size_t>(t)] = {text, {}}; };
    set(T::Code, c.code);
    set(T::Family, c.family);
    set(T::Description, c.description);
    set(T::Lamp, c.lamp);
    set(T::PowerText, c.powerText);
    set(T::PhotometricFile, c.photometricFile);
    set(T::Photo, c.photo);
    set(T::Scheme, c.scheme);
    set(T::Polar, c.polar);
    fields_[static_cast<size_t>(T::Flux)] = heldText(c.flux, 2, language_);
    // A catalogue column left empty gives 0, so that the new luminaire's figures replace
    // the old luminaire's on every point, also in multiple mode.
    const auto figure = [](const std::string& text) { return text.empty() ? std::string("0") : text; };
    set(T::TotalPower, figure(c.totalPower));
    set(T::FactorF, figure(c.factorF));
    set(T::DimX, figure(c.dimX));
    set(T::DimY, figure(c.dimY));
    set(T::DimZ, figure(c.dimZ));
}

void LightPointState::takeHeight(const std::string& height)
{
    fields_[static_cast<size_t>(T::Height)] = heldText(height, 2, language_);
}

std::string LightPointState::placementQuestion() const
{
    float x = 0, y = 0;
    if (study_ == nullptr || !tested(T::X) || !tested(T::Y) || !TryParseNumber(field(T::X).value(), x) ||
        !TryParseNumber(field(T::Y).value(), y)) {
        return {};
    }
    const TSuperficie& area = study_->superficie;
    const double width = static_cast<double>(area.areaMax.x) - area.areaMin.x;
    const double height = static_cast<double>(area.areaMax.y) - area.areaMin.y;
    const double outX = std::max({0.0, area.areaMin.x - static_cast<double>(x), x - static_cast<double>(area.areaMax.x)});
    const double outY = std::max({0.0, area.areaMin.y - static_cast<double>(y), y - static_cast<double>(area.areaMax.y)});
    const double outside = std::hypot(outX, outY);
    if (outside <= std::max(width, height) || outside <= 0) {
        return {};
    }
    return FormatText(7124, {FormatNumber(outside, 0, language_), FormatNumber(width, 1, language_),
                             FormatNumber(height, 1, language_)});
}

bool LightPointState::tested(PointText t) const
{
    // In multiple mode a field left empty (or holding only blanks) is not written.
    return !multiple_ || field(t).value().find_first_not_of(" \t") != std::string::npos;
}

LightPointResult LightPointState::accept(const LightPointChecks& checks)
{
    if (study_ == nullptr) {
        return {false, {}, T::X, false, false};
    }

    // 1. The luminaire code must be in the catalogue (the single point's, always).
    if (!multiple_ && (!checks.luminaireExists || !checks.luminaireExists(field(T::Code).value()))) {
        return {false, TextOf(1005), T::Code, true, false};
    }

    // 2. Every tested number field must read as a number.
    std::array<float, kPointNumberFields> numbers{};
    for (int i = 0; i < kPointNumberFields; ++i) {
        const auto t = static_cast<PointText>(i);
        if (!tested(t)) {
            continue;
        }
        const std::string& text = field(t).value();
        if (text.find_first_not_of(" \t") == std::string::npos) {
            return refuse(t, TextOf(5300));
        }
        if (!TryParseNumber(text, numbers[static_cast<size_t>(i)])) {
            return refuse(t, TextOf(1008));
        }
    }
    const auto number = [&](PointText t) { return numbers[static_cast<size_t>(t)]; };

    // 3. Signs, then the limits of a plausible installation.
    for (const PointText t : {T::Maintenance, T::Flux, T::Height}) {
        if (tested(t) && number(t) <= 0) {
            return refuse(t, TextOf(1009));
        }
    }
    if (tested(T::Arm) && number(T::Arm) < 0) {
        return refuse(T::Arm, TextOf(1009));
    }
    for (const PointLimit& limit : kPointLimits) {
        if (!tested(limit.field) || std::fabs(number(limit.field)) <= limit.maximum) {
            continue;
        }
        if (limit.field == T::Maintenance) {
            return refuse(limit.field, TextOf(5402));
        }
        const double minimum =
            limit.field == T::X || limit.field == T::Y || limit.field == T::Orientation || limit.field == T::Tilt
                ? -limit.maximum
                : 0;
        return refuse(limit.field, FormatText(5301, {FormatGeneral(minimum, language_),
                                                     FormatGeneral(limit.maximum, language_)}));
    }

    // 4. The photometric table must exist and load for the company. The reference taken
    // here is held until every point has its own, so the cache cannot refuse them.
    TPuntos& points = study_->puntos;
    std::string table;
    TablaPolar* checked = nullptr;
    if (tested(T::PhotometricFile)) {
        const std::string& name = field(T::PhotometricFile).value();
        table = checks.luminairesDir + name;
        std::error_code ec;
        if (name.empty() || !std::filesystem::is_regular_file(table, ec)) {
            return {false, TextOf(1012) + ":\n\n " + table, T::PhotometricFile, false, false};
        }
        std::string why;
        TableRefusal refusal = TableRefusal::None;
        checked = acquireTable(points.tablas, table, checks.owner, &why, &refusal);
        if (checked == nullptr) {
            const std::string reason = refusal == TableRefusal::ForeignOwner ? TextOf(1022) : why;
            return {false, TextOf(1012) + ":\n\n " + table + "\n\n " + reason, T::PhotometricFile, false, true};
        }
    }

    // 5. Apply.
    for (const int i : targets_) {
        applyTo(points.points[static_cast<size_t>(i)], numbers, table, checks);
    }
    // A multiple edit is done with its points: none stays selected (a later click or
    // drag would otherwise act on all of them again).
    if (multiple_) {
        points.selection.clear();
    }
    if (checked != nullptr) {
        releaseTable(points.tablas, checked->key());
    }
    updatePointBounds(points);
    study_->zonas.maintenance = maintenance_;
    return {};
}

void LightPointState::applyTo(TPunto& point, const std::array<float, kPointNumberFields>& numbers,
                              const std::string& table, const LightPointChecks& checks)
{
    for (const PointText t : kTexts) {
        if (tested(t)) {
            *textOf(point, t) = field(t).value();
        }
    }
    if (!table.empty()) {
        setPointTable(study_->puntos, point, table, checks.owner);
    }
    for (const PointText t : {T::TotalPower, T::DimX, T::DimY, T::DimZ, T::FactorF}) {
        if (tested(t)) {
            numberOf(point, t) = static_cast<float>(LeadingNumber(field(t).value()));
        }
    }
    for (int i = 0; i < kPointNumberFields; ++i) {
        const auto t = static_cast<PointText>(i);
        if (tested(t)) {
            numberOf(point, t) = numbers[static_cast<size_t>(i)];
        }
    }
    // An edited point counts as zone 0's and is drawn, also one that an arrangement had
    // placed beyond the study's length.
    point.zone = 0;
    point.shown = true;
    point.angles.x = 0;
    if (multiple_) {
        point.selected = false;
    }
    orient(point);
}

} // namespace norvak
