// Verdicts of a zone against its lighting class: the comparison at the shown
// precision, which figure answers which requirement, and figures not computed.
#include "core/results/Compliance.h"

#include "core/model/Estudio.h"
#include "core/model/Zona.h"

#include <gtest/gtest.h>

using namespace norvak;

namespace {

// A calculated 30 x 7 m zone (its grid built), without class and without lanes.
TZona calculatedZone()
{
    TZona z;
    z.outline = {{0, 0, 0}, {30, 0, 0}, {30, 7, 0}, {0, 7, 0}};
    z.active = true;
    z.calculate = true;
    z.requestedNx = 10;
    z.requestedNy = 3;
    buildGrid(z);
    z.ti = -1;
    z.maxVeilingLuminance = -1;
    return z;
}

// Gives the zone `count` lanes with the longitudinal uniformities listed.
void addLanes(TZona& z, const std::vector<float>& ul)
{
    z.laneCount = static_cast<int>(ul.size());
    for (size_t k = 0; k < ul.size(); ++k) {
        const float y0 = 3.5f * static_cast<float>(k);
        z.lanes[k].outline = {{0, y0, 0}, {30, y0, 0}, {30, y0 + 3.5f, 0}, {0, y0 + 3.5f, 0}};
        z.lanes[k].longitudinalUniformity = ul[k];
    }
}

void setME(TZona& z, double lm, double u0, double ul, double ti, double sr)
{
    ZoneRequirements& r = z.requirements;
    r.lightingClass = r.meClass = "ME3b";
    r.meLm = lm;
    r.meU0 = u0;
    r.meUl = ul;
    r.meTI = ti;
    r.meSR = sr;
}

const Requirement* find(const std::vector<Requirement>& list, RequiredFigure f)
{
    for (const Requirement& q : list) {
        if (q.figure == f) {
            return &q;
        }
    }
    return nullptr;
}

} // namespace

TEST(Compliance, JudgesAtTheShownPrecision)
{
    const struct
    {
        double value;
        double required;
        Bound bound;
        int decimals;
        Verdict expected;
    } cases[] = {
        {0.40, 0.40, Bound::AtLeast, 2, Verdict::Met},       // equal
        {0.396, 0.40, Bound::AtLeast, 2, Verdict::Met},      // shown as 0.40
        {0.394, 0.40, Bound::AtLeast, 2, Verdict::NotMet},   // shown as 0.39
        {1.0000001, 1.0, Bound::AtLeast, 2, Verdict::Met},   // float noise above
        {0.9999999, 1.0, Bound::AtLeast, 2, Verdict::Met},   // and below
        {15.0, 15.0, Bound::AtMost, 1, Verdict::Met},        // TI equal to its limit
        {15.04, 15.0, Bound::AtMost, 1, Verdict::Met},       // shown as 15.0
        {15.06, 15.0, Bound::AtMost, 1, Verdict::NotMet},    // shown as 15.1
        {7.44, 7.5, Bound::AtLeast, 1, Verdict::NotMet},     // shown as 7.4
        {7.46, 7.5, Bound::AtLeast, 1, Verdict::Met},        // shown as 7.5
        {0.0, 0.0, Bound::AtMost, 2, Verdict::Met},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Judge(c.value, c.required, c.bound, c.decimals), c.expected)
            << c.value << (c.bound == Bound::AtLeast ? " >= " : " <= ") << c.required;
    }
    EXPECT_EQ(Judge(std::nullopt, 1.0, Bound::AtLeast, 2), Verdict::NotComputed);
}

TEST(Compliance, RoadClassTakesLuminanceLanesAndGlare)
{
    TZona z = calculatedZone();
    setME(z, 1.0, 0.4, 0.6, 15, 0.5);
    z.lum.avg = 1.2f;
    z.lum.minOverAvg = 0.399f; // 0.40 on the screen
    addLanes(z, {0.71f, 0.55f});
    z.ti = 15.2f;
    z.sr = -1; // not computed (a sidewalk has no surround)

    const std::vector<Requirement> v = ZoneCompliance(z);
    ASSERT_EQ(v.size(), 5u);
    const struct
    {
        RequiredFigure figure;
        int column;
        Bound bound;
        std::optional<double> value;
        Verdict verdict;
    } expected[] = {
        {RequiredFigure::Lm, 1, Bound::AtLeast, 1.2f, Verdict::Met},
        {RequiredFigure::U0L, 2, Bound::AtLeast, 0.399f, Verdict::Met},
        {RequiredFigure::Ul, 3, Bound::AtLeast, 0.55f, Verdict::NotMet}, // the worst lane
        {RequiredFigure::TI, 4, Bound::AtMost, 15.2f, Verdict::NotMet},
        {RequiredFigure::SR, 5, Bound::AtLeast, std::nullopt, Verdict::NotComputed},
    };
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].figure, expected[i].figure) << i;
        EXPECT_EQ(v[i].className, "ME3b");
        EXPECT_EQ(v[i].column, expected[i].column) << i;
        EXPECT_EQ(v[i].bound, expected[i].bound) << i;
        EXPECT_EQ(v[i].value, expected[i].value) << i;
        EXPECT_EQ(v[i].verdict, expected[i].verdict) << i;
    }
    EXPECT_EQ(Overall(v), Verdict::NotMet);
}

TEST(Compliance, FiguresThatCannotBeJudged)
{
    // A zone with an ME class but no lanes has no Ul and no TI (its TI field holds
    // the 0 of a zone never given one, not a result).
    TZona z = calculatedZone();
    setME(z, 1.0, 0.4, 0.6, 15, 0.5);
    z.ti = 0;
    z.lum.avg = 2;
    z.lum.minOverAvg = 0.5f;
    z.sr = 0.6f;
    std::vector<Requirement> v = ZoneCompliance(z);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(find(v, RequiredFigure::Ul)->verdict, Verdict::NotComputed);
    EXPECT_EQ(find(v, RequiredFigure::TI)->verdict, Verdict::NotComputed);
    EXPECT_EQ(find(v, RequiredFigure::SR)->verdict, Verdict::Met);
    EXPECT_EQ(Overall(v), Verdict::NotComputed);

    // A required value of 0 is no requirement: ME6 sets no surround ratio.
    setME(z, 0.3, 0.35, 0.4, 15, 0);
    v = ZoneCompliance(z);
    EXPECT_EQ(find(v, RequiredFigure::SR), nullptr);
    EXPECT_EQ(v.size(), 4u);

    // Not calculated, or results not current: every verdict is "not computed".
    for (const bool current : {true, false}) {
        TZona other = z;
        other.calculate = current ? false : true;
        v = ZoneCompliance(other, current);
        ASSERT_EQ(v.size(), 4u);
        for (const Requirement& q : v) {
            EXPECT_EQ(q.verdict, Verdict::NotComputed);
            EXPECT_FALSE(q.value.has_value());
        }
    }

    // No class, or a class the tables no longer list (its values are 0): nothing.
    z.requirements = {};
    EXPECT_TRUE(ZoneCompliance(z).empty());
    z.requirements.lightingClass = z.requirements.meClass = "ME9";
    EXPECT_TRUE(ZoneCompliance(z).empty());
    EXPECT_EQ(Overall({}), Verdict::Met);
}

TEST(Compliance, IlluminanceClasses)
{
    TZona z = calculatedZone();
    z.eh.avg = 7.5f;
    z.eh.min = 1.44f;
    z.eh.minOverAvg = 0.192f;
    z.requirements.lightingClass = z.requirements.sClass = "S3";
    z.requirements.sEmed = 7.5;
    z.requirements.sEmin = 1.5;
    std::vector<Requirement> v = ZoneCompliance(z);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].figure, RequiredFigure::Emed);
    EXPECT_EQ(v[0].verdict, Verdict::Met); // equality
    EXPECT_EQ(v[1].figure, RequiredFigure::Emin);
    EXPECT_EQ(v[1].verdict, Verdict::NotMet); // 1.4 < 1.5
    EXPECT_STREQ(FigureKey(v[0].figure), "Em");

    z.requirements = {};
    z.requirements.lightingClass = z.requirements.ceClass = "CE3";
    z.requirements.ceEm = 15;
    z.requirements.ceU0 = 0.4;
    z.eh.avg = 23.6f;
    z.eh.minOverAvg = 0.26f;
    v = ZoneCompliance(z);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].verdict, Verdict::Met);
    EXPECT_EQ(v[1].figure, RequiredFigure::U0E);
    EXPECT_EQ(v[1].column, 2);
    EXPECT_EQ(v[1].verdict, Verdict::NotMet);
    EXPECT_STREQ(FigureKey(v[1].figure), "U0");
}

// Under the EN 13201-3 method the verdicts take the method's operative figures, the
// edge illuminance ratio in the SR column and the field's illuminances; the classic
// figures of the same zone (set to the opposite verdicts here) must not count.
TEST(Compliance, StandardMethodJudgesItsOwnFigures)
{
    TEstudio study;
    TZona& z = study.zonas.zonas[1];
    z = calculatedZone();
    setME(z, 1.0, 0.4, 0.6, 15, 0.5);
    addLanes(z, {0.9f, 0.9f});
    z.lum.avg = 0.8f;        // classic: fails Lm
    z.lum.minOverAvg = 0.6f; // passes U0
    z.ti = 10;               // passes TI
    z.sr = 0.7f;             // passes SR
    z.requirements.sClass = "S3";
    z.requirements.lightingClass = "ME3b/S3";
    z.requirements.sEmed = 7.5;
    z.requirements.sEmin = 1.5;
    z.eh.avg = 5;  // classic: fails
    z.eh.min = 2;

    En13201ZoneFigures& f = study.en13201.zones[1];
    f.computed = true;
    f.laneCount = 2;
    f.lav = 1.004f; // shown as 1.00: meets
    f.uo = 0.38f;   // fails
    f.ul = 0.64f;
    f.ti = 15.06f;  // shown as 15.1: fails
    f.eir = 0.49f;  // fails the SR column's 0.5
    f.eh.avg = 7.5f;
    f.eh.min = 1.2f;

    // Classic while the study holds no EN results.
    std::vector<Requirement> v = StudyZoneCompliance(study, 1);
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(find(v, RequiredFigure::Lm)->verdict, Verdict::NotMet);
    EXPECT_NE(find(v, RequiredFigure::SR), nullptr);

    // Under the EN method the classic ME3b/S3 is not what is judged: without an EN class
    // there is nothing to judge.
    study.en13201.computed = true;
    EXPECT_TRUE(StudyZoneCompliance(study, 1).empty());

    // With the EN class M3 (EN 13201-2:2015: Lav 1.00, Uo 0.40, Ul 0.60, fTI 15 %,
    // REI 0.30) its figures are judged on the method's own figures; the S3 is not.
    z.requirements.enClass = "M3";
    z.requirements.en = {'M', 1.00, 0.40, 0.60, 15, 0.30, 0, 0};
    v = StudyZoneCompliance(study, 1);
    ASSERT_EQ(v.size(), 5u);
    const struct
    {
        RequiredFigure figure;
        double value;
        double required;
        Verdict verdict;
    } expected[] = {
        {RequiredFigure::Lm, 1.004f, 1.00, Verdict::Met}, {RequiredFigure::U0L, 0.38f, 0.40, Verdict::NotMet},
        {RequiredFigure::Ul, 0.64f, 0.60, Verdict::Met},  {RequiredFigure::TI, 15.06f, 15, Verdict::NotMet},
        // 0.49 fails the classic SR column's 0.50 but meets the M class's REI 0.30.
        {RequiredFigure::EIR, 0.49f, 0.30, Verdict::Met},
    };
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].className, "M3") << i;
        EXPECT_EQ(v[i].figure, expected[i].figure) << i;
        EXPECT_EQ(v[i].value, std::optional<double>(expected[i].value)) << i;
        EXPECT_DOUBLE_EQ(v[i].required, expected[i].required) << i;
        EXPECT_EQ(v[i].verdict, expected[i].verdict) << i;
    }
    EXPECT_EQ(v[4].column, 5);
    EXPECT_STREQ(FigureKey(v[4].figure), "EIR");

    // Back to the classic method: the classic class again, both choices kept.
    study.en13201.computed = false;
    v = StudyZoneCompliance(study, 1);
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v[0].className, "ME3b");
    EXPECT_EQ(find(v, RequiredFigure::SR)->verdict, Verdict::Met);
    EXPECT_EQ(z.requirements.enClass, "M3");
    study.en13201.computed = true;

    // A zone the method left without figures (its TI, or the whole zone) is not judged.
    f.ti = -1;
    EXPECT_EQ(find(StudyZoneCompliance(study, 1), RequiredFigure::TI)->verdict, Verdict::NotComputed);
    f.computed = false;
    for (const Requirement& q : StudyZoneCompliance(study, 1)) {
        EXPECT_EQ(q.verdict, Verdict::NotComputed) << FigureKey(q.figure);
    }
}

TEST(Compliance, EnClassesOfEveryFamilyAreJudgedByTheirOwnValues)
{
    // C and P classes answer with the illuminances: a C class like a CE class (Eav, Uo),
    // a P class like an S class (Eav, Emin), its Emin at the two decimals of its table.
    TZona z = calculatedZone();
    z.eh.avg = 2.04f;
    z.eh.min = 0.36f; // shown 0.4 at one decimal, but below P6's 0.40
    z.eh.minOverAvg = 0.176f;
    const struct
    {
        EnClassValues values;
        const char* name;
        std::vector<RequiredFigure> figures;
        std::vector<Verdict> verdicts;
    } cases[] = {
        {{'P', 0, 0, 0, 0, 0, 2.00, 0.40}, "P6", {RequiredFigure::Emed, RequiredFigure::Emin},
         {Verdict::Met, Verdict::NotMet}},
        {{'C', 0, 0.40, 0, 0, 0, 7.50, 0}, "C5", {RequiredFigure::Emed, RequiredFigure::U0E},
         {Verdict::NotMet, Verdict::NotMet}},
        // P7 sets no value: nothing to judge.
        {{'P', 0, 0, 0, 0, 0, 0, 0}, "P7", {}, {}},
    };
    for (const auto& c : cases) {
        z.requirements.enClass = c.name;
        z.requirements.en = c.values;
        // An area study under the EN method: the classes by the method, the figures classic.
        const std::vector<Requirement> v = ZoneCompliance(z, true, nullptr, CalcMethod::En13201);
        ASSERT_EQ(v.size(), c.figures.size()) << c.name;
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(v[i].figure, c.figures[i]) << c.name;
            EXPECT_EQ(v[i].verdict, c.verdicts[i]) << c.name << " " << i;
        }
        EXPECT_TRUE(ZoneCompliance(z, true, nullptr, CalcMethod::Classic).empty()) << c.name;
    }
}
