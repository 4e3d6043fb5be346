// Small studies built in code for the calculation tests and the benchmark: photometric
// tables from explicit values, rectangular zones on a road-surface table of the data
// directory, light points at given positions and angles.
#pragma once

#include "core/model/Estudio.h"

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace norvak::test {

// The road-surface tables beside the binaries.
inline std::string surfacePath(const std::string& name)
{
    return std::string(NORVAK_BIN_DIR) + "/TABLAS/" + name;
}

// Adds to the study's table cache a table with angles cAngles x gAngles whose
// intensity (cd/klm) is value(C, gamma), under `key`; more than the 54 angles of a .TAB
// each way with `maxAngles` (a whole distribution).
inline void addTable(TEstudio& study, const std::string& key, const std::vector<float>& cAngles,
                     const std::vector<float>& gAngles, const std::function<float(float, float)>& value,
                     int maxAngles = kTablaMaxFileAngles)
{
    std::vector<float> data;
    for (float g : gAngles) {
        for (float c : cAngles) {
            data.push_back(value(c, g));
        }
    }
    auto t = std::make_unique<TablaPolar>();
    std::string error;
    if (!TablaPolar::fromData(cAngles, gAngles, data, *t, error, maxAngles)) {
        throw std::runtime_error(error);
    }
    t->setKey(key);
    study.puntos.tablas.insert(std::move(t));
}

// Evenly spaced angles from 0 to `last` in steps of `step` degrees.
inline std::vector<float> angles(float step, float last)
{
    std::vector<float> a;
    for (int k = 0; static_cast<float>(k) * step <= last + 1e-3f; ++k) {
        a.push_back(static_cast<float>(k) * step);
    }
    return a;
}

// A table of `value` cd/klm in every direction.
inline void addIsotropicTable(TEstudio& study, const std::string& key, float value)
{
    addTable(study, key, angles(90, 270), angles(90, 180), [value](float, float) { return value; });
}

// Makes zone `index` the rectangle lo..hi (plan) with nx x ny cells, calculated, on the
// road surface `surface` with the zone's q0 equal to the table's Q0.
inline TZona& addZone(TEstudio& study, int index, TVector lo, TVector hi, int nx, int ny,
                      const std::string& surface = "R3")
{
    TZona& z = study.zonas.zonas[static_cast<size_t>(index)];
    z.outline = {TVector(lo.x, lo.y, 0), TVector(hi.x, lo.y, 0), TVector(hi.x, hi.y, 0),
                 TVector(lo.x, hi.y, 0)};
    z.active = true;
    z.calculate = true;
    z.requestedNx = nx;
    z.requestedNy = ny;
    z.observer = TVector(60, 0, 1.5f);
    std::string error;
    if (!setZoneSurface(study.zonas, index, surfacePath(surface), &error)) {
        throw std::runtime_error(error);
    }
    z.q0 = z.pav->q0;
    computeFrame(z);
    updateBounds(study.zonas);
    return z;
}

// Gives zone `index` `count` lanes of equal width across it (lane 0 at the lower edge).
inline void addLanes(TEstudio& study, int index, int count)
{
    TZona& z = study.zonas.zonas[static_cast<size_t>(index)];
    computeFrame(z);
    const float w = (z.bboxMax.y - z.bboxMin.y) / static_cast<float>(count);
    z.laneCount = count;
    for (int k = 0; k < count; ++k) {
        const float y0 = z.bboxMin.y + static_cast<float>(k) * w;
        TCarril& lane = z.lanes[static_cast<size_t>(k)];
        lane.outline = {TVector(z.bboxMin.x, y0, 0), TVector(z.bboxMax.x, y0, 0),
                        TVector(z.bboxMax.x, y0 + w, 0), TVector(z.bboxMin.x, y0 + w, 0)};
        computeFrame(lane);
    }
}

struct PointSpec
{
    TVector base;
    float orientation = 0;
    float tilt = 0;
    float arm = 0;
    float flux = 1; // klm
    float maintenance = 1;
};

// Appends a light point with the table `key` (already in the cache).
inline TPunto& addPoint(TEstudio& study, const std::string& key, const PointSpec& s)
{
    TPunto p;
    resetPoint(p, s.base);
    p.angles = TVector(0, s.tilt, s.orientation);
    p.arm = s.arm;
    p.flux = s.flux;
    p.maintenance = s.maintenance;
    p.tabla = study.puntos.tablas.acquire(key);
    if (p.tabla == nullptr) {
        throw std::runtime_error("no table " + key);
    }
    orient(p);
    study.puntos.points.push_back(std::move(p));
    return study.puntos.points.back();
}

// A road-like asymmetric distribution: brighter towards the arm (C = 90), symmetric
// about the plane of the arm (I(C) = I(180 - C)), falling off towards the horizon.
inline float roadDistribution(float c, float g)
{
    constexpr float kRad = 3.14159265f / 180;
    const float fall =
        g < 80 ? std::cos(g * kRad * 0.9f) : std::max(0.0f, (90 - g) / 10 * std::cos(72 * kRad));
    return 300 * fall * (1.2f + std::sin(c * kRad)) + (g < 90 ? 5.0f : 0.0f);
}

} // namespace norvak::test
