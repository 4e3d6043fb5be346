#include "core/photometry/IesFile.h"

#include "core/app/Numbers.h"
#include "core/app/Strings.h"
#include "core/photometry/Tabla.h"

#include <fmt/format.h>

#include <cmath>

namespace norvak {

namespace {

// The numbers after the "TILT=" line, each with the line it stands on.
class IesNumbers
{
public:
    IesNumbers(const std::string& path, const std::vector<std::string>& lines, size_t firstLine,
               std::string& error)
        : path_(path), error_(error)
    {
        for (size_t i = firstLine; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            size_t pos = 0;
            while (pos < line.size()) {
                const size_t start = line.find_first_not_of(" \t,", pos);
                if (start == std::string::npos) {
                    break;
                }
                size_t end = line.find_first_of(" \t,", start);
                if (end == std::string::npos) {
                    end = line.size();
                }
                tokens_.push_back({line.substr(start, end - start), i + 1});
                pos = end;
            }
        }
        lastLine_ = lines.size() + 1;
    }

    bool number(double& value, const char* what)
    {
        if (next_ >= tokens_.size()) {
            line_ = lastLine_;
            return fail(fmt::format("unexpected end of file, {} missing", what));
        }
        const Token& t = tokens_[next_++];
        line_ = t.line;
        if (!TryParseDouble(t.text, value)) {
            return fail(fmt::format("{}: \"{}\" is not a number", what, PrintableExcerpt(t.text)));
        }
        return true;
    }

    bool count(int& value, const char* what, int min, int max)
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

    bool angles(std::vector<double>& out, int n, double min, double max, const char* what)
    {
        out.resize(static_cast<size_t>(n));
        for (size_t i = 0; i < out.size(); ++i) {
            if (!number(out[i], what)) {
                return false;
            }
            if (out[i] < min || out[i] > max || (i > 0 && out[i] <= out[i - 1])) {
                return fail(fmt::format("{} must ascend within {} to {}", what, min, max));
            }
        }
        return true;
    }

    bool fail(const std::string& reason) { return failAt(line_, reason); }
    bool failAt(size_t line, const std::string& reason)
    {
        error_ = fmt::format("{}:{}: {}", path_, line, reason);
        return false;
    }
    // The line of the number read last.
    size_t line() const { return line_; }

private:
    struct Token
    {
        std::string text;
        size_t line;
    };
    const std::string& path_;
    std::string& error_;
    std::vector<Token> tokens_;
    size_t next_ = 0;
    size_t line_ = 0;
    size_t lastLine_ = 0;
};

// The text after a keyword such as "[LUMINAIRE]" at the start of a line.
bool keywordValue(const std::string& line, std::string_view keyword, std::string& value)
{
    if (line.rfind(keyword, 0) != 0) {
        return false;
    }
    const size_t start = line.find_first_not_of(' ', keyword.size());
    value = start == std::string::npos ? std::string() : line.substr(start);
    return true;
}

} // namespace

bool readIesFile(const std::string& path, ImportedPhotometry& result, std::string& error)
{
    std::vector<std::string> lines;
    if (!readTextLines(path, lines, error)) {
        return false;
    }
    // The 2002 and 2019 editions no longer fold a ballast-lamp factor into the
    // twelfth number; older files (no version line, 1991, 1995) do.
    const std::string& first = lines.empty() ? std::string() : lines.front();
    const bool lampFactorApplies =
        first.find("LM-63-2002") == std::string::npos && first.find("LM-63-2019") == std::string::npos;
    ImportedPhotometry r;
    size_t tilt = 0;
    while (tilt < lines.size() && lines[tilt].rfind("TILT=", 0) != 0) {
        if (r.luminaireName.empty()) {
            keywordValue(lines[tilt], "[LUMINAIRE]", r.luminaireName);
        }
        if (r.lampType.empty()) {
            keywordValue(lines[tilt], "[LAMP]", r.lampType);
        }
        if (r.maker.empty()) {
            keywordValue(lines[tilt], "[MANUFAC]", r.maker);
        }
        if (r.catalogueNumber.empty()) {
            keywordValue(lines[tilt], "[LUMCAT]", r.catalogueNumber);
        }
        ++tilt;
    }
    if (tilt == lines.size()) {
        error = fmt::format("{}:{}: no \"TILT=\" line", path, lines.size() + 1);
        return false;
    }
    IesNumbers in(path, lines, tilt + 1, error);
    if (lines[tilt].rfind("TILT=INCLUDE", 0) == 0) {
        // Lamp-to-luminaire geometry and the tilt factors: the program does not tilt
        // lamps, so they are read past.
        double geometry = 0;
        int pairs = 0;
        if (!in.number(geometry, "lamp-to-luminaire geometry") ||
            !in.count(pairs, "number of tilt angles", 0, 1000)) {
            return false;
        }
        for (int i = 0; i < 2 * pairs; ++i) {
            double v = 0;
            if (!in.number(v, "tilt angle or factor")) {
                return false;
            }
        }
    }
    double lumens = 0;
    double multiplier = 0;
    int nv = 0;
    int nh = 0;
    int photometricType = 0;
    int units = 0;
    double width = 0;
    double length = 0;
    double height = 0;
    double ballast = 0;
    double lampFactor = 0;
    if (!in.count(r.lampCount, "number of lamps", 1, 1000) || !in.number(lumens, "lumens per lamp") ||
        !in.number(multiplier, "candela multiplier") || !in.count(nv, "number of vertical angles", 1, 1000) ||
        !in.count(nh, "number of horizontal angles", 1, 1000) ||
        !in.count(photometricType, "photometric type", 1, 3)) {
        return false;
    }
    if (photometricType != 1) {
        return in.fail(fmt::format("photometric type {} is not supported; only type C files can be imported",
                                   photometricType == 2 ? "B" : "A"));
    }
    if (!in.count(units, "units type", 1, 2) || !in.number(width, "width") || !in.number(length, "length") ||
        !in.number(height, "height") || !in.number(ballast, "ballast factor") ||
        !in.number(lampFactor, "ballast-lamp photometric factor") || !in.number(r.wattage, "input watts")) {
        return false;
    }
    if (!(multiplier > 0) || !(ballast > 0) || (lampFactorApplies && !(lampFactor > 0))) {
        return in.fail("the candela multiplier and the ballast factors must be positive");
    }
    if (!(lumens > 0) && lumens != -1) {
        return in.fail("lumens per lamp must be positive, or -1 for absolute photometry");
    }
    // Larger lamp fluxes (lm) or powers (W) belong to no luminaire.
    constexpr double kMaxLampValue = 1e7;
    if (lumens > kMaxLampValue || !(r.wattage >= 0 && r.wattage <= kMaxLampValue) || multiplier > 1e9 ||
        ballast > 1e3 || lampFactor > 1e3) {
        return in.fail("the lumens, the watts or a factor is out of range");
    }
    std::vector<double> vertical;
    std::vector<double> horizontal;
    if (!in.angles(vertical, nv, 0, 180, "vertical angles") ||
        !in.angles(horizontal, nh, 0, 360, "horizontal angles")) {
        return false;
    }
    const double h0 = horizontal.front();
    const double h1 = horizontal.back();
    PlaneSymmetry symmetry = PlaneSymmetry::None;
    if (nh == 1 && h0 == 0) {
        symmetry = PlaneSymmetry::Rotational;
    } else if (h0 == 0 && h1 == 90) {
        symmetry = PlaneSymmetry::Both;
    } else if (h0 == 0 && h1 == 180) {
        symmetry = PlaneSymmetry::C0C180;
    } else if (h0 == 90 && h1 == 270) {
        symmetry = PlaneSymmetry::C90C270;
    } else if (!(h0 == 0 && h1 > 180)) {
        return in.fail(fmt::format("horizontal angles {} to {} are not a type C range", h0, h1));
    }
    const double factor = multiplier * ballast * (lampFactorApplies ? lampFactor : 1.0);
    std::vector<double> candela;
    std::vector<size_t> lineOf; // of each candela value
    candela.reserve(static_cast<size_t>(nv) * static_cast<size_t>(nh));
    for (int i = 0; i < nv * nh; ++i) {
        double v = 0;
        if (!in.number(v, "candela value")) {
            return false;
        }
        if (!std::isfinite(v) || v < 0 || !std::isfinite(v * factor)) {
            return in.fail("a candela value cannot be negative or beyond any number");
        }
        candela.push_back(v * factor);
        lineOf.push_back(in.line());
    }
    LightDistribution d = fullDistribution(horizontal, vertical, candela, symmetry);
    const double luminaireFlux = luminousFlux(d, 0, 180);
    r.lampFlux = lumens > 0 ? lumens * r.lampCount : luminaireFlux;
    if (!(r.lampFlux > 0) || !std::isfinite(r.lampFlux)) {
        return in.fail("the file holds no light, or more than any number");
    }
    // Per 1000 lm of lamp flux, each value must be one a luminaire can have.
    for (size_t i = 0; i < candela.size(); ++i) {
        const double perKlm = candela[i] * (1000.0 / r.lampFlux);
        if (!(perKlm <= kTablaMaxIntensity)) {
            return in.failAt(lineOf[i], fmt::format("a candela value of {} cd/klm is beyond any luminaire "
                                                    "(at most {})",
                                                    perKlm, kTablaMaxIntensity));
        }
    }
    for (double& v : d.values) {
        v *= 1000.0 / r.lampFlux;
    }
    r.distribution = std::move(d);
    const double mm = units == 1 ? 304.8 : 1000.0;
    r.luminousWidthMm = std::fabs(width) * mm;
    r.luminousLengthMm = std::fabs(length) * mm;
    r.luminousHeightMm.fill(std::fabs(height) * mm);
    r.lengthMm = r.luminousLengthMm;
    r.widthMm = r.luminousWidthMm;
    r.heightMm = r.luminousHeightMm[0];
    result = std::move(r);
    return true;
}

} // namespace norvak
