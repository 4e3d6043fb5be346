#include "core/photometry/Eulumdat.h"

#include "core/app/Numbers.h"
#include "core/app/Strings.h"
#include "core/photometry/Tabla.h"

#include <fmt/format.h>

#include <cmath>

namespace norvak {

namespace {

// Larger lamp fluxes (lm) or powers (W) belong to no luminaire.
constexpr double kMaxLampValue = 1e7;

// Reads the file's lines in order; every failure names the file and the line.
class LdtLines
{
public:
    LdtLines(const std::string& path, const std::vector<std::string>& lines, std::string& error)
        : path_(path), lines_(lines), error_(error)
    {
    }

    bool text(std::string& out)
    {
        if (next_ >= lines_.size()) {
            ++next_;
            return fail("unexpected end of file");
        }
        out = lines_[next_++];
        while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) {
            out.pop_back();
        }
        return true;
    }

    bool number(double& value, const char* what)
    {
        std::string line;
        if (!text(line)) {
            return false;
        }
        if (!TryParseDouble(line, value)) {
            return fail(fmt::format("{}: \"{}\" is not a number", what, PrintableExcerpt(line)));
        }
        return true;
    }

    bool integer(int& value, const char* what, int min, int max)
    {
        double v = 0;
        if (!number(v, what)) {
            return false;
        }
        if (v != std::floor(v) || v < min || v > max) {
            return fail(fmt::format("{} must be a whole number from {} to {}", what, min, max));
        }
        value = static_cast<int>(v);
        return true;
    }

    // Reads `count` angles, strictly ascending within [0, max).
    bool angles(std::vector<double>& out, int count, double max, bool maxIncluded, const char* what)
    {
        out.resize(static_cast<size_t>(count));
        for (auto& a : out) {
            if (!number(a, what)) {
                return false;
            }
            const bool inRange = a >= 0 && (a < max || (maxIncluded && a == max));
            if (!inRange || (&a != out.data() && a <= *(&a - 1))) {
                return fail(fmt::format("{} must ascend within 0 to {}", what, max));
            }
        }
        return true;
    }

    bool fail(const std::string& reason)
    {
        error_ = fmt::format("{}:{}: {}", path_, next_, reason);
        return false;
    }

    // The number of lines read so far.
    size_t position() const { return next_; }

private:
    const std::string& path_;
    const std::vector<std::string>& lines_;
    std::string& error_;
    size_t next_ = 0;
};

} // namespace

bool readEulumdat(const std::string& path, ImportedPhotometry& result, std::string& error)
{
    std::vector<std::string> lines;
    if (!readTextLines(path, lines, error)) {
        return false;
    }
    LdtLines in(path, lines, error);
    ImportedPhotometry r;
    std::string ignored;
    int type = 0;
    int symmetry = 0;
    int mc = 0;
    int ng = 0;
    double dc = 0;
    double dg = 0;
    if (!in.text(r.maker) || !in.integer(type, "type indicator", 0, 3) ||
        !in.integer(symmetry, "symmetry indicator", 0, 4) || !in.integer(mc, "number of C planes", 1, 721) ||
        !in.number(dc, "C plane distance") || !in.integer(ng, "number of intensities per C plane", 1, 361) ||
        !in.number(dg, "intensity angle distance") || !in.text(ignored) || !in.text(r.luminaireName) ||
        !in.text(r.catalogueNumber) || !in.text(ignored) || !in.text(ignored)) {
        return false;
    }
    if ((symmetry == 2 && mc % 2 != 0) || ((symmetry == 3 || symmetry == 4) && mc % 4 != 0)) {
        error = fmt::format("{}:4: {} C planes do not suit symmetry indicator {}", path, mc, symmetry);
        return false;
    }
    double dff = 0;
    double conversion = 0;
    double tilt = 0;
    if (!in.number(r.lengthMm, "luminaire length") || !in.number(r.widthMm, "luminaire width") ||
        !in.number(r.heightMm, "luminaire height") ||
        !in.number(r.luminousLengthMm, "luminous area length") ||
        !in.number(r.luminousWidthMm, "luminous area width")) {
        return false;
    }
    for (double& h : r.luminousHeightMm) {
        if (!in.number(h, "luminous area height")) {
            return false;
        }
    }
    if (!in.number(dff, "downward flux fraction") || !in.number(r.statedLor, "light output ratio") ||
        !in.number(conversion, "intensity conversion factor") || !in.number(tilt, "measurement tilt")) {
        return false;
    }
    if (!(conversion > 0)) {
        return in.fail("the intensity conversion factor must be positive");
    }
    int sets = 0;
    if (!in.integer(sets, "number of lamp sets", 0, 20)) {
        return false;
    }
    // Six values per set: lamp count, type, flux, colour, rendering, watts. Files store
    // them field after field (every count, then every type ...) or set after set;
    // the layout is the one whose numbers read, field after field when both do.
    const size_t firstLine = in.position();
    std::vector<std::string> block(static_cast<size_t>(6 * sets));
    for (std::string& line : block) {
        if (!in.text(line)) {
            return false;
        }
    }
    const auto readSets = [&](bool setAfterSet, std::string& why) {
        const auto at = [&](int field, int set) -> const std::string& {
            return block[static_cast<size_t>(setAfterSet ? 6 * set + field : field * sets + set)];
        };
        const auto lineOf = [&](int field, int set) {
            return firstLine + 1 + static_cast<size_t>(setAfterSet ? 6 * set + field : field * sets + set);
        };
        const struct
        {
            int field;
            const char* what;
        } numbers[] = {{0, "number of lamps"}, {2, "lamp flux"}, {5, "wattage"}};
        double first[6] = {};
        for (int s = 0; s < sets; ++s) {
            for (const auto& n : numbers) {
                double v = 0;
                if (!TryParseDouble(at(n.field, s), v)) {
                    why = fmt::format("{}:{}: {}: \"{}\" is not a number", path, lineOf(n.field, s), n.what,
                                      PrintableExcerpt(at(n.field, s)));
                    return false;
                }
                if (s == 0) {
                    first[n.field] = v;
                }
            }
        }
        // Fluxes and powers beyond any lamp are damaged data.
        for (const int field : {2, 5}) {
            if (sets > 0 && !(first[field] >= 0 && first[field] <= kMaxLampValue)) {
                why = fmt::format("{}:{}: {} {} is out of range (0 to {})", path, lineOf(field, 0),
                                  field == 2 ? "lamp flux" : "wattage", first[field], kMaxLampValue);
                return false;
            }
        }
        if (sets > 0) {
            r.lampCount = std::max(1, static_cast<int>(std::lround(std::min(std::fabs(first[0]), 1e6))));
            r.lampType = at(1, 0);
            r.lampFlux = first[2];
            r.wattage = first[5];
        }
        return true;
    };
    std::string fieldError;
    std::string setError;
    if (!readSets(false, fieldError) && !readSets(true, setError)) {
        error = fieldError;
        return false;
    }
    for (int i = 0; i < 10; ++i) {
        double ratio = 0;
        if (!in.number(ratio, "direct ratio")) {
            return false;
        }
    }
    std::vector<double> cAngles;
    std::vector<double> gAngles;
    if (!in.angles(cAngles, mc, 360, false, "C angles") || !in.angles(gAngles, ng, 180, true, "γ angles")) {
        return false;
    }

    // The planes stored for each symmetry: indices first..last of the C angles,
    // counted around the circle (symmetry 3 runs from C270 through C0 to C90).
    int first = 0;
    int last = mc - 1;
    PlaneSymmetry planeSymmetry = PlaneSymmetry::None;
    switch (symmetry) {
    case 1:
        last = 0;
        planeSymmetry = PlaneSymmetry::Rotational;
        break;
    case 2:
        last = mc / 2;
        planeSymmetry = PlaneSymmetry::C0C180;
        break;
    case 3:
        first = 3 * mc / 4;
        last = first + mc / 2;
        planeSymmetry = PlaneSymmetry::C90C270;
        break;
    case 4:
        last = mc / 4;
        planeSymmetry = PlaneSymmetry::Both;
        break;
    default:
        break;
    }
    std::vector<double> planeAngles;
    std::vector<double> values;
    for (int k = first; k <= last; ++k) {
        planeAngles.push_back(cAngles[static_cast<size_t>(k % mc)]);
        for (int i = 0; i < ng; ++i) {
            double v = 0;
            if (!in.number(v, "luminous intensity")) {
                return false;
            }
            if (!std::isfinite(v) || v < 0) {
                return in.fail("a luminous intensity cannot be negative");
            }
            const double value = v * conversion;
            if (!(value <= kTablaMaxIntensity)) {
                return in.fail(
                    fmt::format("a luminous intensity of {} cd/klm is beyond any luminaire (at most {})",
                                value, kTablaMaxIntensity));
            }
            values.push_back(value);
        }
    }
    r.distribution = fullDistribution(planeAngles, gAngles, values, planeSymmetry);
    result = std::move(r);
    return true;
}

} // namespace norvak
