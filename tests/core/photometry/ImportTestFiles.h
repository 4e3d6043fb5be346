// Photometric files written by the import tests from a formula, so that every
// expected intensity is known at every angle the file holds.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace norvak::testing {

using Formula = std::function<double(double c, double gamma)>;

inline double radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

// An asymmetric, smooth, positive distribution peaking towards C90 around γ 65°.
inline double asymmetric(double c, double g)
{
    const double cr = radians(c);
    const double gr = radians(g);
    return 120 + 80 * std::sin(gr) + 60 * std::sin(cr) * std::sin(gr / 2) +
           35 * std::cos(cr) * std::sin(gr / 2) + 15 * std::cos(2 * cr) * std::sin(gr);
}

// `asymmetric` averaged over the mirror images of a symmetry indicator 0..4, so the
// result has exactly that symmetry.
inline Formula symmetrised(int isym)
{
    return [isym](double c, double g) {
        switch (isym) {
        case 1:
            return asymmetric(0, g);
        case 2:
            return (asymmetric(c, g) + asymmetric(360 - c, g)) / 2;
        case 3:
            return (asymmetric(c, g) + asymmetric(180 - c, g)) / 2;
        case 4:
            return (asymmetric(c, g) + asymmetric(180 - c, g) + asymmetric(180 + c, g) +
                    asymmetric(360 - c, g)) /
                   4;
        default:
            return asymmetric(c, g);
        }
    };
}

// An EULUMDAT text with `mc` C planes every `dc` degrees and `ng` γ angles every
// `dg` degrees, storing the planes its symmetry indicator asks for.
inline std::string ldtText(int isym, int mc, double dc, int ng, double dg, const Formula& f, double lor = 80)
{
    std::string t = "NORVAK test\n1\n" + std::to_string(isym) + "\n" + std::to_string(mc) + "\n" +
                    std::to_string(dc) + "\n" + std::to_string(ng) + "\n" + std::to_string(dg) + "\n";
    t += "R-1\nTest luminaire\nT-1\ntest.ldt\n2024-01-01\n";
    t += "600\n250\n120\n500\n200\n0\n0\n0\n0\n"; // body and luminous area (mm)
    t += "95\n" + std::to_string(lor) + "\n1\n0\n";
    t += "1\n1\nLED module\n16000\n4000 K\n70\n120\n"; // one lamp set
    for (int i = 0; i < 10; ++i) {
        t += "0.5\n";
    }
    for (int i = 0; i < mc; ++i) {
        t += std::to_string(i * dc) + "\n";
    }
    for (int i = 0; i < ng; ++i) {
        t += std::to_string(i * dg) + "\n";
    }
    int first = 0;
    int last = mc - 1;
    if (isym == 1) {
        last = 0;
    } else if (isym == 2) {
        last = mc / 2;
    } else if (isym == 3) {
        first = 3 * mc / 4;
        last = first + mc / 2;
    } else if (isym == 4) {
        last = mc / 4;
    }
    for (int k = first; k <= last; ++k) {
        for (int i = 0; i < ng; ++i) {
            char value[32];
            std::snprintf(value, sizeof value, "%.4f\n", f((k % mc) * dc, i * dg));
            t += value;
        }
    }
    return t;
}

// An IES LM-63 text of photometric type C with the given angles; candela for
// `lamps` lamps of `lumens` lm each, from intensities `f` in cd/klm.
inline std::string iesText(const std::string& version, const std::vector<double>& vertical,
                           const std::vector<double>& horizontal, const Formula& f, int lamps = 1,
                           double lumens = 10000)
{
    std::string t = version.empty() ? "" : version + "\n";
    t += "[TEST] formula\n[LUMINAIRE] Test luminaire\n[LAMP] LED\nTILT=NONE\n";
    t += std::to_string(lamps) + " " + std::to_string(lumens) + " 1 " + std::to_string(vertical.size()) +
         " " + std::to_string(horizontal.size()) + " 1 2 0.2 0.5 0.1\n1.0 1.0 150\n";
    for (double v : vertical) {
        t += std::to_string(v) + " ";
    }
    t += "\n";
    for (double h : horizontal) {
        t += std::to_string(h) + " ";
    }
    t += "\n";
    const double klm = lamps * lumens / 1000;
    for (double h : horizontal) {
        for (double v : vertical) {
            t += std::to_string(f(h, v) * klm) + " ";
        }
        t += "\n";
    }
    return t;
}

inline std::vector<double> steps(double from, double to, double step)
{
    std::vector<double> out;
    for (double a = from; a <= to + 1e-9; a += step) {
        out.push_back(a);
    }
    return out;
}

// A scratch folder for one test, emptied first.
inline std::filesystem::path scratchDir(const std::string& name)
{
    const auto dir = std::filesystem::temp_directory_path() / ("norvak-test-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

} // namespace norvak::testing
