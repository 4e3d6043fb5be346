// The road examples computed both ways: the EN 13201-3 figures of every zone agree with
// the plain evaluation of the standard's formulas on the product's own luminaires and
// road surfaces, while the classic figures stay those of a classic run.
#include "core/app/Control.h"
#include "core/calc/Calculate.h"
#include "core/project/ExampleProjects.h"
#include "core/project/StudyFixture.h"
#include "support/ReferenceEn13201.h"

#include <gtest/gtest.h>

using namespace norvak;
using namespace norvak::test;

TEST(En13201Examples, RoadExamplesAgreeWithThePlainEvaluation)
{
    SetInterfaceLanguage(kSpanish);
    CalcOptions options;
    options.dataDir = binDir();
    int zonesChecked = 0;
    for (const char* file : {"Ejemplo vial.psb", "Ejemplo alternativas.psb"}) {
        ReadBack read = readBack(exampleBinPath(file));
        ASSERT_TRUE(read.result.ok) << read.result.message;
        for (TEstudio& s : read.studies) {
            SCOPED_TRACE(std::string(file) + ": " + s.name);
            ASSERT_TRUE(calculate(s, read.project.studyKind, options).ok);
            const TEstudio classic = s.clone();
            s.method = CalcMethod::En13201;
            ASSERT_TRUE(calculate(s, read.project.studyKind, options).ok);
            for (int slot = 0; slot < kMaxZones; ++slot) {
                const TZona& z = s.zonas.zonas[static_cast<size_t>(slot)];
                if (!z.hasOutline()) {
                    continue;
                }
                SCOPED_TRACE(z.name);
                const TZona& c = classic.zonas.zonas[static_cast<size_t>(slot)];
                EXPECT_EQ(z.lum.avg, c.lum.avg);
                EXPECT_EQ(z.ti, c.ti);
                EXPECT_EQ(z.sr, c.sr);

                const En13201ZoneFigures& f = s.en13201.zones[static_cast<size_t>(slot)];
                const reference::ZoneResult ref = reference::zone(s, slot);
                const auto near = [](double a, double b) {
                    return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(b));
                };
                EXPECT_TRUE(near(f.eh.avg, ref.eav)) << f.eh.avg << " " << ref.eav;
                EXPECT_TRUE(near(f.eh.min, ref.emin)) << f.eh.min << " " << ref.emin;
                if (z.laneCount > 0) {
                    EXPECT_TRUE(near(f.lav, ref.lav)) << f.lav << " " << ref.lav;
                    EXPECT_TRUE(near(f.uo, ref.uo)) << f.uo << " " << ref.uo;
                    EXPECT_TRUE(near(f.ul, ref.ul)) << f.ul << " " << ref.ul;
                    EXPECT_TRUE(near(f.ti, ref.ti)) << f.ti << " " << ref.ti;
                    EXPECT_TRUE(near(f.eirLower, ref.eirLower)) << f.eirLower << " " << ref.eirLower;
                    EXPECT_TRUE(near(f.eirUpper, ref.eirUpper)) << f.eirUpper << " " << ref.eirUpper;
                }
                ++zonesChecked;
            }
        }
    }
    EXPECT_GE(zonesChecked, 10);
}

// The road example's carriageway figures, written down: they moved when the road-surface
// angle beta was turned the right way round (0 with the luminaire beyond the point); the
// luminance figures of both methods follow, Ul on the observer's own line does not.
TEST(En13201Examples, RoadExampleFigures)
{
    SetInterfaceLanguage(kSpanish);
    CalcOptions options;
    options.dataDir = binDir();
    ReadBack read = readBack(exampleBinPath("Ejemplo vial.psb"));
    ASSERT_TRUE(read.result.ok) << read.result.message;
    ASSERT_FALSE(read.studies.empty());
    TEstudio& s = read.studies.front();
    ASSERT_TRUE(calculate(s, read.project.studyKind, options).ok);
    const TZona& classic = s.zonas.zonas[1]; // the upper carriageway
    ASSERT_GT(classic.laneCount, 0);
    EXPECT_NEAR(classic.lum.avg, 2.580, 0.0005);        // was 2.523
    EXPECT_NEAR(classic.lum.minOverAvg, 0.679, 0.0005); // was 0.710
    EXPECT_NEAR(classic.lanes[0].longitudinalUniformity, 0.615, 0.0005);
    EXPECT_NEAR(classic.ti, 12.42, 0.005); // was 12.65

    s.method = CalcMethod::En13201;
    ASSERT_TRUE(calculate(s, read.project.studyKind, options).ok);
    const En13201ZoneFigures& en = s.en13201.zones[1];
    EXPECT_NEAR(en.lav, 2.516, 0.0005); // was 2.511
    EXPECT_NEAR(en.uo, 0.657, 0.0005);  // was 0.7005
    EXPECT_NEAR(en.ul, 0.604, 0.0005);
    EXPECT_NEAR(en.eir, 0.606, 0.0005);
    EXPECT_NEAR(en.ti, 14.51, 0.005); // was 14.53; the moving glare observer peaks at its first position
    // The lit areas of EN 13201-5 are the classed carriageways and sidewalks, not the
    // median: PDI 0.01188 -> 0.01326, AECI 1.552 -> 1.707.
    EXPECT_TRUE(s.indicators.classedAreas);
    EXPECT_NEAR(s.indicators.pdi, 0.01326, 0.000005);
    EXPECT_NEAR(s.indicators.aeci, 1.707, 0.0005);
}
