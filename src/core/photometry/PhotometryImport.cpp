#include "core/photometry/PhotometryImport.h"

#include "core/app/AtomicFile.h"
#include "core/app/TextEncoding.h"
#include "core/photometry/Eulumdat.h"
#include "core/photometry/IesFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace norvak {

bool readPhotometryFile(const std::string& path, ImportedPhotometry& result, std::string& error)
{
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (ext == ".ldt") {
        return readEulumdat(path, result, error);
    }
    if (ext == ".ies") {
        return readIesFile(path, result, error);
    }
    error = fmt::format("{}: not a photometric file (.ldt or .ies expected)", path);
    return false;
}

namespace {

constexpr double kRadians = std::numbers::pi / 180;

} // namespace

void turnPhotometry(ImportedPhotometry& p, int turn, bool mirror)
{
    turn = ((turn % 360) + 360) % 360;
    if (turn == 0 && !mirror) {
        return;
    }
    // The intensity at a new C comes from the old plane the map carries there.
    const LightDistribution old = p.distribution;
    LightDistribution& d = p.distribution;
    for (size_t ic = 0; ic < d.c.size(); ++ic) {
        const double before = std::fmod(d.c[ic] - turn + 720.0, 360.0);
        const double source = mirror ? std::fmod(360.0 - before, 360.0) : before;
        for (size_t ig = 0; ig < d.g.size(); ++ig) {
            d.values[ic * d.g.size() + ig] = old.intensity(source, d.g[ig]);
        }
    }
    // The luminous sides facing C0, C90, C180, C270 go where their planes go.
    const std::array<double, 4> sides = p.luminousHeightMm;
    for (int side = 0; side < 4; ++side) {
        const int mirrored = mirror ? (4 - side) % 4 : side;
        p.luminousHeightMm[static_cast<size_t>((mirrored + turn / 90) % 4)] = sides[static_cast<size_t>(side)];
    }
    if (turn == 90 || turn == 270) {
        std::swap(p.lengthMm, p.widthMm);
        if (p.luminousWidthMm > 0) {
            std::swap(p.luminousLengthMm, p.luminousWidthMm);
        }
    }
}

MainLight mainLightOf(const LightDistribution& d)
{
    double peak = -1;
    double peakC = 0;
    double peakG = 0;
    for (size_t ic = 0; ic < d.c.size(); ++ic) {
        for (size_t ig = 0; ig < d.g.size() && d.g[ig] < 90; ++ig) {
            if (d.at(ic, ig) > peak) {
                peak = d.at(ic, ig);
                peakC = d.c[ic];
                peakG = d.g[ig];
            }
        }
    }
    if (peak <= 0 || peakG < 25) {
        return MainLight::Down;
    }
    const double along = std::fabs(std::cos(peakC * kRadians));
    const double across = std::sin(peakC * kRadians);
    if (along > std::fabs(across)) {
        return MainLight::AlongRoad;
    }
    return across > 0 ? MainLight::RoadSide : MainLight::BehindPole;
}

std::vector<double> groundFootprint(const LightDistribution& d, double height, double extent, int cells)
{
    std::vector<double> out(static_cast<size_t>(std::max(cells, 0)) * static_cast<size_t>(std::max(cells, 0)));
    if (cells <= 0 || height <= 0) {
        return out;
    }
    double greatest = 0;
    const double step = 2 * extent / cells;
    for (int iy = 0; iy < cells; ++iy) {
        const double y = -extent + (iy + 0.5) * step;
        for (int ix = 0; ix < cells; ++ix) {
            const double x = -extent + (ix + 0.5) * step;
            const double r = std::hypot(x, y);
            const double gamma = std::atan2(r, height);
            const double c = r > 0 ? std::fmod(std::atan2(y, x) / kRadians + 360.0, 360.0) : 0.0;
            const double cosG = std::cos(gamma);
            const double e = d.intensity(c, gamma / kRadians) * cosG * cosG * cosG / (height * height);
            out[static_cast<size_t>(iy * cells + ix)] = e;
            greatest = std::max(greatest, e);
        }
    }
    if (greatest > 0) {
        for (double& v : out) {
            v /= greatest;
        }
    }
    return out;
}

bool readTextLines(const std::string& path, std::vector<std::string>& lines, std::string& error)
{
    // Photometric files with the finest published grids stay below a megabyte.
    constexpr std::uintmax_t kMaxPhotometryFileBytes = 16 << 20;
    std::string bytes;
    std::string reason;
    if (!readInputFile(path, kMaxPhotometryFileBytes, bytes, reason)) {
        error = fmt::format("{}: {}", path, reason);
        return false;
    }
    const std::string text = decodeFileText(bytes);
    lines.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return true;
}

} // namespace norvak
