// Cases worked by hand for the road-surface angle beta, shared by the calculation tests
// and the validation dossier: the expected numbers are read from the shipped R3 table
// and written out here, the engine's figures come from a full calculation run.
//
// One rotationally symmetric luminaire 10 m high at (30.5, 3.5), 1 klm, maintenance 1,
// over R3 (Q0 0.07, zone q0 0.07); the observer on the line y = 3.5 at x = -60, eye
// 1.5 m. L = (q0 / Q0) r(beta, tan gamma) F I / h2 with I = 1000 cd/klm, h = 10 m:
// L = 10 r.
// - Node (0.5, 3.5): the luminaire 30 m beyond it as the observer sees it, beta = 0,
//   tan gamma = 30 / 10 = 3; R3 row tan 3, column beta 0: r = 253e-4; L = 0.253 cd/m2.
// - Node (59.5, 3.5): the luminaire 29 m before it (between observer and node),
//   beta = 180, tan gamma = 2.9; R3 column beta 180, rows tan 2.5 and 3: 25e-4 and
//   17e-4; r = 25 + (2.9 - 2.5) / 0.5 x (17 - 25) = 25 - 6.4 = 18.6e-4; L = 0.0186.
#pragma once

#include "core/app/DatPry.h"
#include "core/calc/CalcStudies.h"
#include "core/calc/Calculate.h"
#include "core/model/Estudio.h"

#include <cmath>
#include <numbers>
#include <string>

namespace norvak::hand {

inline constexpr double kNearR = 253e-4;                                     // r(0, 3)
inline constexpr double kFarR = (25 + (2.9 - 2.5) / 0.5 * (17 - 25)) * 1e-4; // r(180, 2.9)
inline constexpr double kIntensity = 1000;                                   // cd/klm
inline constexpr double kHeight = 10;
inline constexpr double kNearLuminance = kNearR * kIntensity / (kHeight * kHeight);
inline constexpr double kFarLuminance = kFarR * kIntensity / (kHeight * kHeight);

// The classic method: the grid 0..60 x 0..7 with 1 m cells has its nodes at the cell
// centres, (0.5, 3.5) at row 4 column 1 and (59.5, 3.5) at row 4 column 60.
struct BetaClassic
{
    bool ok = false;
    double gridNear = 0; // the grid run
    double gridFar = 0;
    double pointNear = 0; // one luminaire at one point
    double pointFar = 0;
};

inline BetaClassic betaClassic()
{
    BetaClassic out;
    TEstudio study;
    test::addIsotropicTable(study, "ISO", static_cast<float>(kIntensity));
    TZona& zone = test::addZone(study, 1, TVector(0, 0, 0), TVector(60, 7, 0), 60, 7);
    zone.observer = TVector(60, 3.5f, 1.5f); // distance before the zone, y, eye height
    const TPunto& p = test::addPoint(study, "ISO", {TVector(30.5f, 3.5f, 10)});
    if (!calculate(study, kStudyRoad).ok) {
        return out;
    }
    const CalcGrid& g = zone.grid;
    const TVector nodeNear = g.nodes[4][1];
    const TVector nodeFar = g.nodes[4][60];
    if (nodeNear.x != 0.5f || nodeNear.y != 3.5f || nodeFar.x != 59.5f || nodeFar.y != 3.5f) {
        return out;
    }
    out.gridNear = g.lum[4][1];
    out.gridFar = g.lum[4][60];
    const TVector observer(-60, 3.5f, 1.5f);
    out.pointNear = pointIlluminance(p, nodeNear, nullptr, zone, observer).lum;
    out.pointFar = pointIlluminance(p, nodeFar, nullptr, zone, observer).lum;
    out.ok = true;
    return out;
}

// The EN 13201-3 method: a zone from x = -0.975 to 60.975 (61.95 m, N = 21 points
// 2.95 m apart, the first at 0.5 and the last at 59.5) with one lane 6 mm wide on the
// line y = 3.5, so that its three lines of points lie within 2 mm of the line
// (beta off by less than 0.006 degrees). The method's observer stands 60 m before the
// field on the lane's centre, at x = -60.975, eye 1.5 m. The luminaire sends its
// 1000 cd/klm only into a narrow band of gamma: "NEAR" 71.3..72 degrees (node 0.5,
// gamma = atan 3 = 71.57), "FAR" 70.8..71.1 degrees (node 59.5, gamma = atan 2.9 =
// 70.97); every other point of the field is 2.95 m closer at least (gamma 69.7 or
// less) and gets nothing. The lane's average is then 3 L / 63 = L / 21.
struct BetaEn
{
    bool ok = false;
    int pointsAlong = 0;
    double lavNear = 0;
    double lavFar = 0;
};

inline double betaEnLav(const std::vector<float>& band, int& pointsAlong)
{
    TEstudio study;
    std::vector<float> g = {0};
    g.insert(g.end(), band.begin(), band.end());
    g.push_back(180);
    const std::vector<float> gammas = g;
    test::addTable(study, "BAND", test::angles(90, 270), gammas, [&](float, float gamma) {
        return gamma >= band[1] && gamma <= band[band.size() - 2] ? static_cast<float>(kIntensity) : 0.0f;
    });
    TZona& zone = test::addZone(study, 1, TVector(-0.975f, 0, 0), TVector(60.975f, 7, 0), 21, 5);
    zone.laneCount = 1;
    TCarril& lane = zone.lanes[0];
    lane.outline = {TVector(-0.975f, 3.497f, 0), TVector(60.975f, 3.497f, 0), TVector(60.975f, 3.503f, 0),
                    TVector(-0.975f, 3.503f, 0)};
    computeFrame(lane);
    test::addPoint(study, "BAND", {TVector(30.5f, 3.5f, 10)});
    study.method = CalcMethod::En13201;
    if (!calculate(study, kStudyRoad).ok) {
        return -1;
    }
    const En13201ZoneFigures& f = study.en13201.zones[1];
    pointsAlong = f.pointsAlong;
    return f.lanes[0].lav;
}

inline BetaEn betaEn()
{
    BetaEn out;
    int along = 0;
    // Band edges: 0 below the first and above the last angle, 1000 between.
    out.lavNear = betaEnLav({71.2f, 71.3f, 72.0f, 72.1f}, along);
    out.pointsAlong = along;
    out.lavFar = betaEnLav({70.7f, 70.8f, 71.1f, 71.2f}, along);
    out.ok = out.lavNear >= 0 && out.lavFar >= 0 && along == out.pointsAlong;
    return out;
}

// The text of a road-surface table with r = 0.1 whatever the angles (Q0 0.07): the
// luminance of a luminaire is then 0.1 F I / h2 wherever tan gamma <= 12.
inline std::string constantSurfaceText()
{
    std::string rc = "0.07\n0 2 5 10 15 20 25 30 35 40 45 60 75 90 105 120 135 150 165 180\n";
    for (const char* t : {"0", "0.25", "0.5", "0.75", "1",  "1.25", "1.5", "1.75", "2", "2.5",
                          "3", "3.5",  "4",   "4.5",  "5",  "5.5",  "6",   "6.5",  "7", "7.5",
                          "8", "8.5",  "9",   "9.5",  "10", "10.5", "11",  "11.5", "12"}) {
        rc += t;
        for (int k = 0; k < kPavBetaCount; ++k) {
            rc += " 1000";
        }
        rc += "\n";
    }
    return rc;
}

// The veiling luminance of the EN 13201-3 method (CIE 140) for one luminaire of
// `candela` towards the eye, `ahead` metres along the road before the eye, `lateral`
// across and `up` above it: Lv = 9.86 (1 + (23 / 66.4)^4) E / theta2 with E = I
// cos(theta) / r2 at the eye, theta in degrees from the line of sight 1 degree below the
// horizontal; 0 when the luminaire is above the 20 degree screening plane.
inline double veilingLuminance(double ahead, double lateral, double up, double candela)
{
    const double deg = std::numbers::pi / 180;
    if (!(ahead > 0) || up > ahead * std::tan(20 * deg)) {
        return 0;
    }
    const double r2 = ahead * ahead + lateral * lateral + up * up;
    const double cosTheta = (ahead * std::cos(deg) - up * std::sin(deg)) / std::sqrt(r2);
    const double theta = std::acos(cosTheta) / deg;
    return 9.86 * (1 + std::pow(23 / 66.4, 4)) * candela * cosTheta / r2 / (theta * theta);
}

} // namespace norvak::hand
