#include "core/project/Inout.h"

#include "core/app/AtomicFile.h"
#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/app/Numbers.h"
#include "core/app/Strings.h"
#include "core/app/TextEncoding.h"
#include "core/dxf/DxfBackground.h"
#include "core/model/Estudio.h"
#include "core/photometry/Catalogue.h"
#include "core/photometry/LuminaireTarget.h"
#include "core/requirements/RoadClassSelection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace norvak {

namespace {

constexpr int kTextProduct = 100;
constexpr int kTextSaveFailed = 103;
constexpr int kTextCodeNotFound = 1005;
constexpr int kTextCannotOpen = 1012;
constexpr int kTextNoDatabase = 1013;
constexpr int kTextNotOurs = 1019;
constexpr int kTextNotManufacturer = 1022;
constexpr int kTextBackgroundKept = 5820;
constexpr int kTextLine = 5000;
constexpr int kTextExpectedRead = 5001;
constexpr int kTextEndsHere = 5002;
constexpr int kTextWholeNumber = 5003;
constexpr int kTextNumber = 5004;
constexpr int kTextThreeNumbers = 5005;
constexpr int kTextTwoWholeNumbers = 5006;
constexpr int kTextOneMoreLine = 5007;
constexpr int kTextWholeNumberFromTo = 5008;
constexpr int kTextEmpty = 5011;
constexpr int kTextMissing = 5013;
constexpr int kTextNotProductWord = 5014;
constexpr int kTextUnknownVersion = 5015;
constexpr int kTextUnknownKind = 5016;
constexpr int kTextGridClamped = 5017;
constexpr int kTextOptionValue = 5027;

// Real projects stay far below this; a larger file is not a study.
constexpr std::uintmax_t kMaxStudyFileBytes = 64 << 20;

constexpr const char* kNull = "(null)";
constexpr const char* kBlanks = " \t\r\n\v\f";

// ---- writing -------------------------------------------------------------------

// Writes lines with CR LF; texts are one line each, so their line ends become blanks,
// and the blanks they begin with are dropped (the reader skips them anyway, and a text
// of blanks alone would otherwise vanish on reading and shift every line after it).
class StudyWriter
{
public:
    explicit StudyWriter(std::string& out) : out_(out) {}

    void line(std::string_view s)
    {
        out_ += s;
        out_ += "\r\n";
    }
    void text(std::string_view s) { line(textValue(s)); }
    void tagged(std::string_view tag, std::string_view s) { line(std::string(tag) + textValue(s)); }
    void integer(long long v) { line(fmt::format("{}", v)); }
    void colour(Colour c) { integer(static_cast<int32_t>(c)); }
    void real(double v) { line(fmt::format("{:8.3f}", v)); }
    void triple(const TVector& v) { line(fmt::format("{:8.3f}{:8.3f}{:8.3f}", v.x, v.y, v.z)); }
    // A count line, then one line per text line.
    void lines(const std::vector<std::string>& ls)
    {
        integer(static_cast<long long>(ls.size()));
        for (const std::string& l : ls) {
            text(l);
        }
    }
    void multiline(std::string_view s) { lines(SplitLines(s)); }

    static std::string textValue(std::string_view s)
    {
        std::string t(s);
        std::replace_if(
            t.begin(), t.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        const size_t first = t.find_first_not_of(kBlanks);
        return first == std::string::npos ? kNull : t.substr(first);
    }

private:
    std::string& out_;
};

void writeZone(StudyWriter& w, const TZona& z)
{
    w.integer(static_cast<long long>(z.outline.size()));
    if (z.hasOutline()) {
        w.text(z.name);
        w.integer(z.active ? 1 : 0);
        w.text(z.pav ? z.pav->name : "R1");
        w.real(z.q0);
        w.text(z.arrangement);
        w.real(z.setback);
        w.real(z.spacing);
        w.real(z.initialDistance);
        w.integer(z.requestedNx);
        w.integer(z.requestedNy);
        w.line("<IND>");
        w.real(z.gridSpacingX);
        w.real(z.gridSpacingY);
        w.integer(z.calculate ? 1 : 0);
        w.triple(z.observer);
        for (const TVector& v : z.outline) {
            w.triple(v);
        }
        const int lanes = std::clamp(z.laneCount, 0, kMaxLanes);
        w.integer(lanes);
        if (lanes > 0) {
            w.integer(z.direction);
            for (int k = 0; k < lanes; ++k) {
                const TCarril& lane = z.lanes[static_cast<size_t>(k)];
                w.triple(lane.observer);
                w.integer(static_cast<long long>(lane.outline.size()));
                for (const TVector& v : lane.outline) {
                    w.triple(v);
                }
            }
        }
    }
    for (Colour c : {z.colBorder, z.colFill, z.colLanes, z.colNumbers, z.colMax, z.colMin, z.colCurves}) {
        w.colour(c);
    }
}

// ---- reading -------------------------------------------------------------------

// Ends the read of a block; caught where the block began.
struct ReadFailure
{
    std::string message;
};

bool parseInteger(std::string_view s, long long& out)
{
    s = TrimBlanks(s);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
    }
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The numbers of a line of fixed-width fields. A line exactly as long as all fields
// is read by its columns, because a value that fills its field touches the one before
// it. Any other line is split at blanks, at a sign that follows a number, and three
// decimals after a point that another point follows (the written values always have
// three), so that wider values still read.
std::vector<std::string_view> fields(std::string_view raw, size_t count, size_t width)
{
    std::vector<std::string_view> out;
    if (raw.size() == count * width) {
        for (size_t i = 0; i < count; ++i) {
            out.push_back(TrimBlanks(raw.substr(i * width, width)));
        }
        if (std::none_of(out.begin(), out.end(), [](std::string_view f) {
                return f.empty() || f.find_first_of(kBlanks) != std::string_view::npos;
            })) {
            return out;
        }
        out.clear();
    }
    size_t i = 0;
    while (i < raw.size()) {
        i = raw.find_first_not_of(kBlanks, i);
        if (i == std::string_view::npos) {
            break;
        }
        size_t end = raw.find_first_of(kBlanks, i);
        if (end == std::string_view::npos) {
            end = raw.size();
        }
        std::string_view token = raw.substr(i, end - i);
        while (!token.empty()) {
            size_t cut = token.size();
            for (size_t k = 1; k < token.size(); ++k) {
                if ((token[k] == '-' || token[k] == '+') && (isDigit(token[k - 1]) || token[k - 1] == '.')) {
                    cut = k;
                    break;
                }
            }
            const size_t point = token.find('.');
            if (point != std::string_view::npos && token.find('.', point + 1) < cut && point + 4 < cut) {
                cut = point + 4;
            }
            out.push_back(token.substr(0, cut));
            token.remove_prefix(cut);
        }
        i = end;
    }
    return out;
}

// The reading of one block, line by line; every failure throws ReadFailure naming the
// file and the line, and saying what was expected there.
class BlockReader
{
public:
    explicit BlockReader(StudyTextReader& file) : f_(file) {}

    // The next line; `expected` names what it should hold, for the message when the
    // file ends instead.
    std::string text(int expected = kTextOneMoreLine)
    {
        std::string line;
        if (!f_.ReadTextLine(line)) {
            throw ReadFailure{located(f_.lineNumber() + 1, FormatText(kTextEndsHere, {TextOf(expected)}))};
        }
        return line;
    }

    // The next line, left to be read. False at the end of the file.
    bool peek(std::string& line) { return f_.PeekTextLine(line); }

    [[noreturn]] void malformed(std::string_view line, const std::string& expected) const
    {
        throw ReadFailure{
            located(f_.lineNumber(), FormatText(kTextExpectedRead, {expected, PrintableExcerpt(line)}))};
    }
    [[noreturn]] void malformed(std::string_view line, int expected) const
    {
        malformed(line, TextOf(expected));
    }

    // "The file could not be opened <file>" and, on the next line, what is wrong there.
    std::string located(int line, const std::string& detail) const
    {
        return TextOf(kTextCannotOpen) + f_.fileName() + "\n" +
               FormatText(kTextLine, {std::to_string(line), detail});
    }

    long long integer()
    {
        const std::string line = text(kTextWholeNumber);
        long long v = 0;
        if (!parseInteger(line, v)) {
            malformed(line, kTextWholeNumber);
        }
        return v;
    }
    // A whole number from `min` to `max`.
    long long integer(long long min, long long max)
    {
        const long long v = integer();
        if (v < min || v > max) {
            malformed(f_.rawLine(),
                      FormatText(kTextWholeNumberFromTo, {std::to_string(min), std::to_string(max)}));
        }
        return v;
    }
    int smallInteger()
    {
        const long long v = integer();
        return static_cast<int>(std::clamp<long long>(v, -1000000000, 1000000000));
    }
    Colour colour() { return static_cast<Colour>(static_cast<uint32_t>(integer())); }

    // A single number; "," or "." as decimal separator.
    double real()
    {
        const std::string line = text(kTextNumber);
        double v = 0;
        if (!TryParseDouble(line, v)) {
            malformed(line, kTextNumber);
        }
        return v;
    }
    float realf()
    {
        const std::string line = text(kTextNumber);
        float v = 0;
        if (!TryParseNumber(line, v)) {
            malformed(line, kTextNumber);
        }
        return v;
    }

    TVector triple()
    {
        const std::string line = text(kTextThreeNumbers);
        const auto parts = fields(f_.rawLine(), 3, 8);
        float v[3] = {};
        if (parts.size() != 3 || !TryParseNumber(parts[0], v[0]) || !TryParseNumber(parts[1], v[1]) ||
            !TryParseNumber(parts[2], v[2])) {
            malformed(f_.rawLine(), kTextThreeNumbers);
        }
        return {v[0], v[1], v[2]};
    }

    // "%4d%4d"
    std::pair<int, int> pair()
    {
        const std::string line = text(kTextTwoWholeNumbers);
        const auto parts = fields(f_.rawLine(), 2, 4);
        long long a = 0;
        long long b = 0;
        if (parts.size() != 2 || !parseInteger(parts[0], a) || !parseInteger(parts[1], b) ||
            std::llabs(a) > 1000000000 || std::llabs(b) > 1000000000) {
            malformed(f_.rawLine(), kTextTwoWholeNumbers);
        }
        return {static_cast<int>(a), static_cast<int>(b)};
    }

    // A count and that many lines, joined with CR LF.
    std::string multiline()
    {
        const long long n = integer();
        std::string out;
        for (long long i = 0; i < n; ++i) {
            if (i > 0) {
                out += "\r\n";
            }
            out += text();
        }
        return out;
    }

    int lineNumber() const { return f_.lineNumber(); }
    const std::string& fileName() const { return f_.fileName(); }

private:
    StudyTextReader& f_;
};

std::string untagged(std::string rest)
{
    return rest == kNull ? std::string() : rest;
}

// A stored lane outline may end with repeats of its first point (older readers closed
// it that way at every reading); they are dropped so that it never grows.
void dropClosingPoints(std::vector<TVector>& outline)
{
    while (outline.size() > 1 && equals(outline.back(), outline.front())) {
        outline.pop_back();
    }
}

void readZone(BlockReader& r, TZonas& zones, int slot, const StudyFileContext& context,
              std::vector<std::string>& warnings)
{
    TZona& z = zones.zonas[static_cast<size_t>(slot)];
    const long long count = r.integer();
    if (count >= 1) {
        z.name = r.text();
        z.active = r.integer() != 0;

        const std::string surface = r.text();
        const std::string base = context.pavementsDir + surface;
        std::error_code ec;
        // A surface is a file of the pavements directory: a name that leaves it is
        // taken as missing.
        if (surface.find_first_of("/\\") != std::string::npos || !fs::is_regular_file(base + ".TAB", ec)) {
            throw ReadFailure{TextOf(kTextCannotOpen) + base + ".TAB"};
        }
        std::string why;
        if (!setZoneSurface(zones, slot, base, &why)) {
            throw ReadFailure{TextOf(kTextCannotOpen) + ": " + r.fileName() + "\n" + why};
        }

        z.q0 = r.realf();
        z.arrangement = r.text();
        z.setback = r.realf();
        z.spacing = r.realf();
        z.initialDistance = r.realf();
        z.requestedNx = r.smallInteger();
        z.requestedNy = r.smallInteger();
        // Counts outside what the dialogs offer are built with the nearest allowed one:
        // the user is told rather than left with a grid other than the one asked for. A
        // count of 0 asks for no grid in particular (the zones dialog writes it for a zone
        // that is not calculated) and takes the default without a word.
        const int nx = gridCellsFor(z.requestedNx);
        const int ny = gridCellsFor(z.requestedNy);
        const auto outside = [](int count) { return count < 0 || count > kMaxGridCells; };
        if (outside(z.requestedNx) || outside(z.requestedNy)) {
            warnings.push_back(
                FormatText(kTextGridClamped,
                           {z.name.empty() ? std::to_string(slot + 1) : z.name, std::to_string(z.requestedNx),
                            std::to_string(z.requestedNy), std::to_string(nx), std::to_string(ny)}));
        }
        std::string line = r.text();
        std::string rest;
        if (TakeTag("<IND>", line, rest)) {
            z.gridSpacingX = r.real();
            z.gridSpacingY = r.real();
            line = r.text();
        }
        long long calculate = 0;
        if (!parseInteger(line, calculate)) {
            r.malformed(line, kTextWholeNumber);
        }
        z.calculate = calculate != 0;
        z.observer = r.triple();
        z.outline.clear();
        for (long long i = 0; i < count; ++i) {
            z.outline.push_back(r.triple());
        }

        const long long lanes = r.integer(0, kMaxLanes);
        z.laneCount = static_cast<int>(lanes);
        if (lanes > 0) {
            z.direction = r.smallInteger();
            for (int k = 0; k < z.laneCount; ++k) {
                TCarril& lane = z.lanes[static_cast<size_t>(k)];
                lane.observer = r.triple();
                const long long points = r.integer();
                lane.outline.clear();
                for (long long i = 0; i < points; ++i) {
                    lane.outline.push_back(r.triple());
                }
                dropClosingPoints(lane.outline);
            }
        }
    }
    for (Colour* c :
         {&z.colBorder, &z.colFill, &z.colLanes, &z.colNumbers, &z.colMax, &z.colMin, &z.colCurves}) {
        *c = r.colour();
    }
}

float numberOr(const std::string& text, float fallback)
{
    float v = 0;
    return TryParseNumber(text, v) ? v : fallback;
}

// Gives a point the luminaire of a catalogue row, as the study reader fills a chosen
// luminaire: the lamp text is the one the dialogs show ("1x90 W"), so that reopening a
// study keeps it, and the polar picture is named after the photometric file. A
// photometric file that is missing or refused ends the read.
void fillFromCatalogue(TPuntos& points, TPunto& p, const CatalogueRow& row, const StudyFileContext& context)
{
    p.code = row.codigo;
    p.dimensions = TVector(numberOr(row.dimX, 0), numberOr(row.dimY, 0), numberOr(row.dimZ, 0));
    p.family = row.familia;
    p.lamp = row.tipo;
    p.powerText = chosenLuminaireOf(row, InterfaceLanguage()).powerText;
    if (p.powerText.empty()) {
        p.powerText = row.potencia;
    }
    p.power = numberOr(row.potMax, numberOr(row.nLamp, 1) * numberOr(row.potencia, 0));
    p.description = row.desc;
    p.flashedArea = numberOr(row.f, 0);
    p.photo = row.foto;
    p.scheme = row.esquema;
    p.polar = row.matriz + ".jpg";

    const std::string path = context.luminairesDir + row.matriz;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        throw ReadFailure{TextOf(kTextCannotOpen) + ":\n\n" + path + "\n\n" + TextOf(kTextMissing)};
    }
    std::string why;
    TableRefusal refusal = TableRefusal::None;
    if (!setPointTable(points, p, path, context.owner, &why, &refusal)) {
        // Only a table of another maker is blamed on the maker; any other failure says
        // what is wrong with the file.
        throw ReadFailure{TextOf(kTextCannotOpen) + ": \n\n" + path + "\n\n " +
                          (refusal == TableRefusal::ForeignOwner ? TextOf(kTextNotManufacturer) : why)};
    }
}

void readPoints(BlockReader& r, TEstudio& study, const StudyFileContext& context, const Catalogue& catalogue,
                StudyReadResult& result)
{
    const long long count = r.integer();
    for (long long i = 0; i < count; ++i) {
        TPunto p;
        resetPoint(p, r.triple());
        p.angles = r.triple();
        const TVector lamp = r.triple();
        p.flux = lamp.x;
        p.maintenance = lamp.y;
        p.arm = lamp.z;
        const auto [zone, shown] = r.pair();
        p.zone = zone;
        p.shown = shown != 0;
        p.code = r.text();
        // A point without a code has no luminaire to look up, so it needs no catalogue.
        if (!p.code.empty()) {
            if (!catalogue.isOpen()) {
                throw ReadFailure{TextOf(kTextNoDatabase) +
                                  (result.catalogueError.empty() ? "" : "\n" + result.catalogueError)};
            }
            // The code must match whole: a code that only begins another one names a
            // luminaire the catalogue no longer has, not that other one.
            if (const auto row = catalogue.findByCode(p.code)) {
                fillFromCatalogue(study.puntos, p, *row, context);
                // A table whose whole distribution could not be used is said once.
                const std::string& note = p.tabla->loadWarning();
                if (!note.empty() &&
                    std::find(result.warnings.begin(), result.warnings.end(), note) == result.warnings.end()) {
                    result.warnings.push_back(note);
                }
            } else if (std::find(result.missingCodes.begin(), result.missingCodes.end(), p.code) ==
                       result.missingCodes.end()) {
                // Kept with its code and geometry but no luminaire: the calculation
                // refuses it until it is given one, and saving writes it back as it was.
                result.missingCodes.push_back(p.code);
            }
        }
        orient(p);
        study.puntos.points.push_back(std::move(p));
    }
}

// A zone's vertical-illuminance observer differs from what a reset zone has: an
// observer at the origin and planes facing it.
bool hasVerticalObserver(const TZona& z)
{
    return z.verticalObserver.x != 0 || z.verticalObserver.y != 0 || z.verticalObserver.z != 0 ||
           z.verticalAlongX || z.verticalAlongY;
}

// "<OBV>" slot x y z alongX alongY: the vertical-illuminance observer of zone `slot`
// (0-based) and its two "along" flags (0 or 1), blank-separated. False when the line
// is not that.
bool parseVerticalObserver(std::string_view rest, TZonas& zones)
{
    std::vector<std::string_view> parts;
    size_t i = 0;
    while ((i = rest.find_first_not_of(kBlanks, i)) != std::string_view::npos) {
        const size_t end = std::min(rest.find_first_of(kBlanks, i), rest.size());
        parts.push_back(rest.substr(i, end - i));
        i = end;
    }
    long long slot = 0;
    long long alongX = 0;
    long long alongY = 0;
    float v[3] = {};
    if (parts.size() != 6 || !parseInteger(parts[0], slot) || slot < 0 || slot >= kMaxZones ||
        !parseInteger(parts[4], alongX) || !parseInteger(parts[5], alongY) || (alongX != 0 && alongX != 1) ||
        (alongY != 0 && alongY != 1)) {
        return false;
    }
    for (size_t k = 0; k < 3; ++k) {
        // Written in the shortest form that reads back as the same float: the largest
        // float is "3.4028235e+38", a little above it, and still that float.
        double d = 0;
        if (!TryParseDouble(parts[k + 1], d) || !(std::fabs(d) < 3.4028235677973366e38)) {
            return false;
        }
        v[k] = static_cast<float>(d);
    }
    TZona& z = zones.zonas[static_cast<size_t>(slot)];
    z.verticalObserver = TVector(v[0], v[1], v[2]);
    z.verticalAlongX = alongX != 0;
    z.verticalAlongY = alongY != 0;
    return true;
}

// "<ENC>" line: a zone slot and the zone's EN 13201-2 class name after one blank.
bool parseEnClass(std::string_view rest, TZonas& zones)
{
    const size_t blank = rest.find(' ');
    long long slot = 0;
    if (blank == std::string_view::npos || !parseInteger(rest.substr(0, blank), slot) || slot < 0 ||
        slot >= kMaxZones || blank + 1 >= rest.size()) {
        return false;
    }
    zones.zonas[static_cast<size_t>(slot)].requirements.enClass = std::string(rest.substr(blank + 1));
    return true;
}

// The study's options after its block, as tagged lines that readers without them stop
// at: "<MET>" the calculation method, "<PRF>" the operating profile, "<OBV>" the
// vertical-illuminance observer of a zone, "<ENC>" the EN 13201-2 class of a zone. A study without them keeps the classic
// method, the default profile and zones whose vertical illuminances face the origin.
void readStudyOptions(BlockReader& r, TEstudio& study)
{
    std::string line;
    std::string rest;
    while (r.peek(line)) {
        if (TakeTag("<OBV>", line, rest)) {
            r.text();
            if (!parseVerticalObserver(rest, study.zonas)) {
                r.malformed(line, kTextOptionValue);
            }
        } else if (TakeTag("<MET>", line, rest)) {
            r.text();
            if (!methodFromName(rest, study.method)) {
                r.malformed(line, kTextOptionValue);
            }
        } else if (TakeTag("<ENC>", line, rest)) {
            r.text();
            if (!parseEnClass(rest, study.zonas)) {
                r.malformed(line, kTextOptionValue);
            }
        } else if (TakeTag("<PRF>", line, rest)) {
            r.text();
            if (parseProfile(rest, study.profile) != ProfileError::None) {
                r.malformed(line, kTextOptionValue);
            }
        } else {
            break;
        }
    }
}

void writeStudyOptions(StudyWriter& w, const TEstudio& study)
{
    if (study.method != CalcMethod::Classic) {
        w.line("<MET>" + std::string(methodName(study.method)));
    }
    if (study.profile != OperatingProfile()) {
        w.line("<PRF>" + profileText(study.profile));
    }
    // Only zones with an outline are stored, so only theirs. The numbers are written
    // in their shortest exact form, so that they read back as they were entered.
    for (size_t i = 0; i < study.zonas.zonas.size(); ++i) {
        const TZona& z = study.zonas.zonas[i];
        if (z.hasOutline() && hasVerticalObserver(z)) {
            const TVector& o = z.verticalObserver;
            w.line(fmt::format("<OBV>{} {} {} {} {} {}", i, o.x, o.y, o.z, z.verticalAlongX ? 1 : 0,
                               z.verticalAlongY ? 1 : 0));
        }
    }
    // Last, so that a reader that stops at it has read every older option.
    for (size_t i = 0; i < study.zonas.zonas.size(); ++i) {
        const TZona& z = study.zonas.zonas[i];
        if (z.active && !z.requirements.enClass.empty()) {
            w.line(fmt::format("<ENC>{} {}", i, z.requirements.enClass));
        }
    }
}

// Derived data of a study read (or partly read).
void finishStudy(TEstudio& study, const StudyFileContext& context)
{
    RecomputeRequirements(study, context.classification);
    for (TZona& z : study.zonas.zonas) {
        if (z.hasOutline()) {
            buildGrid(z);
        }
    }
    updateBounds(study.zonas);
    for (TPunto& p : study.puntos.points) {
        orient(p);
    }
    updatePointBounds(study.puntos);
}

void readBlock(BlockReader& r, TEstudio& study, bool& begun, const StudyFileContext& context,
               const Catalogue& catalogue, TDatPry& project, StudyReadResult& result)
{
    std::string line;
    bool ended = false;
    try {
        line = r.text();
    } catch (const ReadFailure&) {
        ended = true;
    }
    if (ended || line != TextOf(kTextProduct)) {
        throw ReadFailure{TextOf(kTextNotOurs) + "\n" + r.fileName() + ": " +
                          (ended ? TextOf(kTextEmpty)
                                 : FormatText(kTextNotProductWord, {"\"" + TextOf(kTextProduct) + "\""}))};
    }
    const long long version = r.integer();
    if (version < 1 || version > kStudyFileVersion) {
        throw ReadFailure{
            r.located(r.lineNumber(), FormatText(kTextUnknownVersion, {std::to_string(version)}))};
    }
    const long long kind = r.integer();
    if (kind != kStudyArea && kind != kStudyRoad && kind != kStudyAmbient) {
        throw ReadFailure{r.located(r.lineNumber(), FormatText(kTextUnknownKind, {std::to_string(kind)}))};
    }
    const int slots = version == 2 ? 5 : kMaxZones;

    begun = true;
    resetZones(study.zonas, -1, context.colours);
    const TVector area = r.triple();
    study.superficie.areaMin = TVector();
    study.superficie.areaMax = TVector(area.x, area.y, 0);
    study.superficie.gridStep = area.z;

    TDatPry data;
    data.studyKind = kind == kStudyAmbient ? kStudyRoad : static_cast<int>(kind);
    data.code = r.text();
    line = r.text();
    for (;;) {
        std::string rest;
        if (TakeTag("<POB>", line, rest)) {
            data.town = untagged(rest);
        } else if (TakeTag("<NOM>", line, rest)) {
            study.name = untagged(rest);
        } else if (TakeTag("<DCR>", line, rest)) {
            study.created = untagged(rest);
        } else if (TakeTag("<DES>", line, rest)) {
            study.description = r.multiline();
        } else if (TakeTag("<DXS>", line, rest)) {
            double scale = 0;
            study.superficie.dxfScale = TryParseDouble(rest, scale) && scale > 0 ? scale : 0;
        } else if (TakeTag("<DXC>", line, rest)) {
            study.superficie.dxfOwnColours = TrimBlanks(rest) == "1";
        } else {
            break;
        }
        line = r.text();
    }
    data.date = line;
    data.client = r.multiline();
    data.author = r.multiline();
    data.description = r.multiline();
    project = data;

    TSuperficie& surface = study.superficie;
    surface.dxfFile = r.text();
    // A background that cannot be loaded (moved, renamed, damaged) is reported and the
    // study opens without it, but its reference and layers stay for the next save.
    std::string reason;
    if (!surface.dxfFile.empty() && context.loadDxf && !context.loadDxf(study, surface.dxfFile, reason)) {
        result.warnings.push_back(reason + "\n" + TextOf(kTextBackgroundKept));
    }
    const long long layers = r.integer();
    surface.dxfLayers.clear();
    for (long long i = 0; i < layers; ++i) {
        std::string layer = r.text();
        if (!surface.dxfFile.empty()) {
            surface.dxfLayers.push_back(std::move(layer));
        }
    }

    for (int slot = 0; slot < slots; ++slot) {
        readZone(r, study.zonas, slot, context, result.warnings);
    }
    study.zonas.colSelected = r.colour();
    study.zonas.colLaneText = r.colour();
    readPoints(r, study, context, catalogue, result);

    if (version > 1) {
        for (int slot = 0; slot < slots; ++slot) {
            ZoneRequirements& q = study.zonas.zonas[static_cast<size_t>(slot)].requirements;
            for (std::string* t :
                 {&q.speedClass, &q.situation, &q.value, &q.lightingClass, &q.lightPollution}) {
                *t = r.text();
            }
        }
        MaintenanceChoices& m = study.zonas.maintenance;
        for (std::string* t : {&m.lampType, &m.hours, &m.cleaning, &m.pollution, &m.ipClass}) {
            *t = r.text();
        }
        m.factor = r.real();
    }
    readStudyOptions(r, study);
}

} // namespace

// ---- the open file ---------------------------------------------------------------

StudyTextReader::StudyTextReader(std::string text, std::string fileName)
    : text_(std::move(text)), fileName_(std::move(fileName))
{
}

bool StudyTextReader::ReadTextLine(std::string& line)
{
    if (pos_ >= text_.size()) {
        return false;
    }
    const size_t end = text_.find('\n', pos_);
    const size_t stop = end == std::string::npos ? text_.size() : end;
    rawLine_ = text_.substr(lineBegin_, stop - lineBegin_);
    if (!rawLine_.empty() && rawLine_.back() == '\r') {
        rawLine_.pop_back();
    }
    line = rawLine_.substr(std::min(pos_ - lineBegin_, rawLine_.size()));
    lineNumber_ = nextLine_;
    pos_ = stop;
    lineBegin_ = pos_;
    // Skip the white space up to the next text, counting the line ends crossed.
    while (pos_ < text_.size() && std::string_view(kBlanks).find(text_[pos_]) != std::string_view::npos) {
        if (text_[pos_] == '\n') {
            ++nextLine_;
            lineBegin_ = pos_ + 1;
        }
        ++pos_;
    }
    if (line == kNull) {
        line.clear();
    }
    return true;
}

bool StudyTextReader::PeekTextLine(std::string& line)
{
    const size_t pos = pos_;
    const size_t lineBegin = lineBegin_;
    const int nextLine = nextLine_;
    const int lineNumber = lineNumber_;
    std::string raw = rawLine_;
    const bool read = ReadTextLine(line);
    pos_ = pos;
    lineBegin_ = lineBegin;
    nextLine_ = nextLine;
    lineNumber_ = lineNumber;
    rawLine_ = std::move(raw);
    return read;
}

bool TakeTag(std::string_view tag, const std::string& line, std::string& rest)
{
    if (tag.size() == 5 && line.size() >= 5 && std::string_view(line).substr(0, 5) == tag) {
        rest = line.substr(5);
        return true;
    }
    rest = line;
    return false;
}

// ---- writing ---------------------------------------------------------------------

void WriteStudy(std::string& out, const TEstudio& study, const TDatPry& project)
{
    StudyWriter w(out);
    w.line(TextOf(kTextProduct));
    w.integer(kStudyFileVersion);
    w.integer(project.studyKind);
    w.triple(TVector(study.superficie.areaMax.x, study.superficie.areaMax.y, study.superficie.gridStep));
    w.text(project.code.empty() ? "NONAME" : project.code);
    w.tagged("<POB>", project.town);
    w.tagged("<NOM>", study.name);
    w.tagged("<DCR>", study.created);
    if (!study.description.empty()) {
        w.line("<DES>");
        w.multiline(study.description);
    }
    if (study.superficie.dxfScale > 0) {
        w.line(fmt::format("<DXS>{:.12g}", study.superficie.dxfScale));
    }
    if (study.superficie.dxfOwnColours) {
        w.line("<DXC>1");
    }
    w.text(project.date);
    w.multiline(project.client);
    w.multiline(project.author);
    w.multiline(project.description);
    w.text(study.superficie.dxfFile);
    w.lines(study.superficie.dxfLayers);

    for (const TZona& z : study.zonas.zonas) {
        writeZone(w, z);
    }
    w.colour(study.zonas.colSelected);
    w.colour(study.zonas.colLaneText);

    w.line(fmt::format("{:5d}", study.puntos.points.size()));
    for (const TPunto& p : study.puntos.points) {
        w.triple(p.base);
        w.triple(p.angles);
        w.triple(TVector(p.flux, p.maintenance, p.arm));
        w.line(fmt::format("{:4d}{:4d}", p.zone, p.shown ? 1 : 0));
        w.text(p.code);
    }

    for (const TZona& z : study.zonas.zonas) {
        const ZoneRequirements& q = z.requirements;
        for (const std::string* t :
             {&q.speedClass, &q.situation, &q.value, &q.lightingClass, &q.lightPollution}) {
            w.text(*t);
        }
    }
    const MaintenanceChoices& m = study.zonas.maintenance;
    for (const std::string* t : {&m.lampType, &m.hours, &m.cleaning, &m.pollution, &m.ipClass}) {
        w.text(*t);
    }
    w.line(fmt::format("{:5.2f}", m.factor));
    writeStudyOptions(w, study);
}

std::string studyFileBytes(const std::vector<const TEstudio*>& studies, const TDatPry& project)
{
    std::string text;
    for (size_t i = 0; i < studies.size(); ++i) {
        if (i > 0) {
            text += kStudySeparator;
            text += "\r\n";
        }
        WriteStudy(text, *studies[i], project);
    }
    return encodeFileText(text);
}

bool writeStudyFile(const std::string& path, TDatPry& project, const std::vector<const TEstudio*>& studies,
                    std::string* message)
{
    if (project.code.empty()) {
        project.code = "NONAME";
    }
    std::string error;
    if (!writeFileAtomically(path, studyFileBytes(studies, project), &error)) {
        if (message) {
            *message = TextOf(kTextSaveFailed) + "\n" + error;
        }
        return false;
    }
    return true;
}

bool SaveStudyFile(TDatos& datos, const std::vector<const TEstudio*>& studies, std::string* message)
{
    if (!writeStudyFile(datos.currentFile, datos.project, studies, message)) {
        return false;
    }
    datos.modified = false;
    return true;
}

// ---- reading ---------------------------------------------------------------------

StudyFileContext studyFileContextOf(const TDatos& datos)
{
    StudyFileContext context;
    context.pavementsDir = datos.pavementsDir;
    context.luminairesDir = datos.luminairesDir;
    context.owner = datos.company.shortName;
    context.lumiTable = datos.luminaireTable;
    context.lampTable = datos.lampTable;
    context.colours = datos.colours;
    context.loadDxf = [](TEstudio& study, const std::string&, std::string& reason) {
        return loadStudyBackground(study.superficie, reason);
    };
    // A missing or unreadable file leaves the tables empty: the zones then get 0 values.
    ReadClassificationTables(datos.ProgramDir(), context.classification);
    return context;
}

void ReadStudy(StudyTextReader& file, const StudyFileContext& context, const Catalogue& catalogue,
               TDatPry& project, const StudySink& sink, StudyReadResult& result)
{
    BlockReader reader(file);
    TEstudio study;
    bool begun = false;
    try {
        readBlock(reader, study, begun, context, catalogue, project, result);
    } catch (const ReadFailure& failure) {
        result.ok = false;
        result.message = failure.message;
    } catch (const std::exception& e) {
        result.ok = false;
        result.message = TextOf(kTextCannotOpen) + file.fileName() + "\n" + e.what();
    }
    if (begun) {
        finishStudy(study, context);
        ++result.studies;
        sink(std::move(study));
    }
}

StudyReadResult readStudyFile(const std::string& path, const StudyFileContext& context, TDatPry& project,
                              const StudySink& sink)
{
    StudyReadResult result;
    std::string bytes;
    std::string reason;
    if (!readInputFile(path, kMaxStudyFileBytes, bytes, reason)) {
        result.ok = false;
        result.message = TextOf(kTextCannotOpen) + ": " + path + "\n" + reason;
        return result;
    }
    // The catalogue is needed only by blocks with light points, which say so if it
    // could not be opened.
    Catalogue catalogue;
    CatalogueConfig config;
    config.directory = context.luminairesDir;
    config.lumiTable = context.lumiTable;
    config.lampTable = context.lampTable;
    catalogue.open(config, result.catalogueError);

    StudyTextReader file(decodeFileText(bytes), path);
    ReadStudy(file, context, catalogue, project, sink, result);
    std::string line;
    while (result.ok && file.ReadTextLine(line) && line.starts_with(kStudySeparator)) {
        ReadStudy(file, context, catalogue, project, sink, result);
    }
    if (!result.missingCodes.empty()) {
        std::string codes;
        for (const std::string& c : result.missingCodes) {
            codes += (codes.empty() ? "" : ", ") + fmt::format("\"{}\"", c);
        }
        result.warnings.push_back(TextOf(kTextCodeNotFound) + ": " + codes);
    }
    return result;
}

StudyReadResult OpenStudyFile(TDatos& datos, const StudyFileContext& context, const StudySink& sink)
{
    StudyReadResult result = readStudyFile(datos.currentFile, context, datos.project, sink);
    datos.modified = false;
    return result;
}

bool copyStudy(const TEstudio& study, const TDatPry& project, const StudyFileContext& context, TEstudio& copy,
               std::string* message)
{
    std::error_code ec;
    fs::path dir = fs::temp_directory_path(ec);
    if (ec) {
        dir = "/tmp";
    }
    std::string path = (dir / "norvak-study-XXXXXX.psb").string();
    const int fd = ::mkstemps(path.data(), 4);
    if (fd < 0) {
        if (message) {
            *message = TextOf(105);
        }
        return false;
    }
    ::close(fd);

    TDatPry scratch = project;
    bool ok = writeStudyFile(path, scratch, {&study}, message);
    if (ok) {
        bool got = false;
        // The copy shares the original's background drawing instead of reading it again.
        StudyFileContext noDxf = context;
        noDxf.loadDxf = nullptr;
        const StudyReadResult read = readStudyFile(path, noDxf, scratch, [&](TEstudio&& s) {
            copy = std::move(s);
            copy.superficie.dxf = study.superficie.dxf;
            got = true;
        });
        ok = read.ok && got;
        if (!ok && message) {
            *message = read.message;
        }
    }
    fs::remove(path, ec);
    return ok;
}

} // namespace norvak
