// Calculating with a luminaire's whole distribution: direct illuminance from tables far
// finer than a .TAB holds, loaded from their companion files, against a plain
// evaluation at the distribution's own angles.
#include "core/app/Company.h"
#include "core/app/DatPry.h"
#include "core/calc/Calculate.h"
#include "core/photometry/FullTable.h"
#include "core/photometry/TabFile.h"

#include "core/calc/CalcStudies.h"
#include "core/model/TabFileWriter.h"
#include "support/PlainPhotometry.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>

namespace norvak {
namespace {

constexpr double kRad = std::numbers::pi / 180;

LightDistribution distribution(std::vector<double> c, std::vector<double> g,
                               const std::function<double(double, double)>& value)
{
    LightDistribution d;
    d.c = std::move(c);
    d.g = std::move(g);
    for (double a : d.c) {
        for (double b : d.g) {
            d.values.push_back(value(a, b));
        }
    }
    return d;
}

std::vector<double> steps(double from, double to, double step)
{
    std::vector<double> out;
    for (int k = 0; from + k * step <= to + 1e-9; ++k) {
        out.push_back(from + k * step);
    }
    return out;
}

// A street optic: a lobe towards C 90 peaking near γ 65, cut off sharply at 80.
double street(double c, double g)
{
    const double lobe = std::exp(-std::pow((g - 65) / 12, 2)) * (1 + 0.8 * std::sin(c * kRad));
    const double body = g < 80 ? 150 * std::cos(g * kRad) : 0.0;
    return body + 400 * lobe * (g < 80 ? 1 : std::max(0.0, (82 - g) / 2));
}

struct Case
{
    const char* name;
    LightDistribution d;
};

std::vector<Case> cases()
{
    // Uneven γ, dense where the optic changes and with a jump from the horizon to 180.
    std::vector<double> uneven = {0, 0.3, 1, 2.5, 5, 7.7, 11, 15, 20, 26, 33, 40, 47, 53, 58, 62, 65, 67.5, 70};
    for (double g = 71; g <= 85; g += 0.7) {
        uneven.push_back(g);
    }
    uneven.push_back(90);
    uneven.push_back(180);
    return {
        {"361 planes, gamma every half degree", distribution(steps(0, 360, 1), steps(0, 180, 0.5), street)},
        {"uneven gamma jumping to 180", distribution(steps(0, 357.5, 2.5), uneven, street)},
        {"720 planes, gamma every quarter degree to 90",
         distribution(steps(0, 359.5, 0.5), steps(0, 90, 0.25),
                      [](double c, double g) { return street(c, g) * (1 + 0.3 * std::cos(6 * c * kRad)); })},
    };
}

TEST(FullResolution, DirectIlluminanceMatchesAPlainEvaluationAtTheFilesOwnAngles)
{
    for (const Case& k : cases()) {
        SCOPED_TRACE(k.name);
        const test::TempDir dir("fullres");
        const std::string path = dir.file("OPTIC.TAB");
        const std::string tab = tabFileBytes(fitTabGrid(k.d), kCompanyShortName);
        test::writeBytes(path, tab);
        test::writeBytes(companionPathOf(path), fullTableBytes(k.d, tab));

        // The same area study with its luminaires turned and tilted, so that every part
        // of the distribution is seen; with the companion file or with the .TAB alone.
        const auto run = [&](bool whole) {
            if (!whole) {
                std::filesystem::remove(companionPathOf(path));
            }
            auto study = std::make_unique<TEstudio>();
            std::string error;
            const TablaPolar* table = acquireTable(study->puntos.tablas, path, kCompanyShortName, &error);
            EXPECT_NE(table, nullptr) << error;
            EXPECT_EQ(table->fullResolution(), whole) << table->loadWarning();
            test::addZone(*study, 0, TVector(0, 0, 0), TVector(40, 20, 0), 80, 40);
            const test::PointSpec points[] = {
                {TVector(5, -1, 8), 90, 0, 1.5f, 10, 0.9f}, {TVector(20, -1, 10), 90, 15, 2, 12, 1},
                {TVector(35, 21, 8), 270, 5, 1, 8, 0.8f},   {TVector(12, 10, 6), 0, 0, 0, 6, 1},
                {TVector(28, 12, 9), 200, 30, 0.5f, 15, 1},
            };
            for (const auto& s : points) {
                test::addPoint(*study, "OPTIC.TAB", s);
            }
            EXPECT_TRUE(calculate(*study, kStudyArea).ok);
            return study;
        };
        const auto study = run(true);
        const CalcGrid& grid = study->zonas.zonas[0].grid;

        const std::vector<const LightDistribution*> tables(study->puntos.points.size(), &k.d);
        std::vector<double> expected;
        double max = 0;
        for (int r = 0; r < grid.nodes.rows(); ++r) {
            for (int j = 0; j < grid.nodes.cols(); ++j) {
                expected.push_back(plain::horizontalIlluminance(study->puntos, tables, grid.nodes[r][j]));
                max = std::max(max, expected.back());
            }
        }
        ASSERT_GT(max, 10);
        int compared = 0;
        for (int r = 0; r < grid.nodes.rows(); ++r) {
            for (int j = 0; j < grid.nodes.cols(); ++j) {
                const double e = expected[static_cast<size_t>(r * grid.nodes.cols() + j)];
                if (e > 0.01 * max) {
                    ASSERT_NEAR(grid.eh[r][j], e, 1e-4 * e) << "node " << r << ", " << j;
                    ++compared;
                }
            }
        }
        EXPECT_GT(compared, 1000);

        // With the .TAB's angles alone the same check fails: it would catch a
        // calculation that ignored the whole distribution.
        const auto coarse = run(false);
        const CalcGrid& coarseGrid = coarse->zonas.zonas[0].grid;
        double worst = 0;
        for (int r = 0; r < coarseGrid.nodes.rows(); ++r) {
            for (int j = 0; j < coarseGrid.nodes.cols(); ++j) {
                const double e = expected[static_cast<size_t>(r * coarseGrid.nodes.cols() + j)];
                if (e > 0.01 * max) {
                    worst = std::max(worst, std::fabs(coarseGrid.eh[r][j] - e) / e);
                }
            }
        }
        EXPECT_GT(worst, 1e-4);
    }
}

} // namespace
} // namespace norvak
