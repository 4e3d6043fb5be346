// Light points: one luminaire on its support, with the luminaire frame derived from
// its angles, and the study's collection of light points, which owns the photometric
// tables its points share.
//
// Angles are degrees, counter-clockwise by the right-hand rule. Orientation 0 points
// the arm towards +x, 90 towards +y; a positive tilt turns the luminaire's downward
// axis towards the arm (90 aims it horizontally). With orientation 0 and no tilt the
// axes are e1 = (0, -1, 0) (C = 0), e2 = (1, 0, 0) (the arm, C = 90), e3 = (0, 0, 1)
// (up; gamma = 0 lies along -e3).
#pragma once

#include "core/model/Vector.h"
#include "core/photometry/Tabla.h"

#include <string>
#include <string_view>
#include <vector>

namespace norvak {

struct TPunto
{
    bool selected = false;

    // Luminaire axes and the matrix with rows e1, e2, e3 that expresses a study
    // direction d in the luminaire frame as (d.e1, d.e2, d.e3); derived by orient().
    TVector e1{0, -1, 0};
    TVector e2{1, 0, 0};
    TVector e3{0, 0, 1};
    Matrix4 inverseOrientation = identity();

    TVector base;   // support x, y and mounting height z, m
    TVector centre; // luminaire centre = base + arm e2 (derived)
    // x: rotation about the arm (0 from the dialogs), y: tilt, z: orientation.
    TVector angles;
    TVector aim;        // where -e3 meets the ground (derived, or set by aimAt)
    TVector dimensions; // luminaire size x, y, z in millimetres (catalogue)

    float flux = 0;        // klm
    float maintenance = 1; // "Coef. Cons"
    float arm = 0;         // m
    float power = 0;       // total power, W
    float flashedArea = 0; // m2, for the glare mark

    int zone = -1;     // the zone whose arrangement created the point, -1 none
    bool shown = true; // drawn and counted in the bounding box

    // Catalogue texts.
    std::string code;
    std::string family;
    std::string lamp;
    std::string powerText;
    std::string description;
    std::string photo;
    std::string scheme;
    std::string polar;

    // Photometric table, shared through the collection's cache (null: none). Change it
    // only through the collection (setPointTable, copyPoint, releasePointTable).
    const TablaPolar* tabla = nullptr;

    // The luminaire's tilt and orientation.
    float tilt() const { return angles.y; }
    float orientation() const { return angles.z; }
};

// Puts a point back to its defaults at `position` (see the field comments; no table)
// and orients it. A table the point held is not given back.
void resetPoint(TPunto& point, const TVector& position);

// Rebuilds the axes, inverse orientation, luminaire centre and aiming point from the
// base point, the angles and the arm. With e3.z = 0 (tilt 90) the aiming point keeps
// its previous value.
void orient(TPunto& point);

// Takes `target` as the new aiming point and derives the orientation (towards the
// target in plan, kept when the target is straight below the base) and the tilt (from
// the line between the target and the current luminaire centre). Call orient() after.
void aimAt(TPunto& point, const TVector& target);

struct TPuntos
{
    std::vector<int> selection; // the view's selected point indices, in order of selection

    TVector bboxMin{10000, 10000, 10000};
    TVector bboxMax{-10000, -10000, -10000};

    std::vector<TPunto> points; // the index is the point's identity in views and reports

    TablaCache tablas; // the photometric tables the points share

    TPuntos() = default;
    TPuntos(TPuntos&&) noexcept = default;
    TPuntos& operator=(TPuntos&&) noexcept = default;
    // The points point into the collection's table cache: copy with clone().
    TPuntos(const TPuntos&) = delete;
    TPuntos& operator=(const TPuntos&) = delete;

    // An independent copy whose points point into its own copy of the cache.
    TPuntos clone() const;
};

// Copies every field of `source` into `target`, table reference included (the target
// takes its own reference and gives back the one it held), then orients the target.
// Both points belong to (or are about to join) `points`.
void copyPoint(TPuntos& points, TPunto& target, const TPunto& source);

// Gives `point` the photometric table of the file `path`, giving back the one it held.
// `owner` is the tag the file must carry. On failure the point has no table, `error`
// says why and `refusal` which case it was (acquireTable).
bool setPointTable(TPuntos& points, TPunto& point, const std::string& path, std::string_view owner,
                   std::string* error = nullptr, TableRefusal* refusal = nullptr);

// Gives back the point's table reference; the point then has none.
void releasePointTable(TPuntos& points, TPunto& point);

// Gives back every point's table, removes all points and resets the bounding box.
void clearPoints(TPuntos& points);

// Gives back the table of point `index` and removes it (later points move up one).
// An index out of range does nothing.
void deletePoint(TPuntos& points, int index);

// Recomputes the bounding box over the base points, aiming points and luminaire
// centres of the shown points.
void updatePointBounds(TPuntos& points);

// index -1 empties the selection; otherwise removes the index when selected and
// appends it when not.
void toggleSelection(TPuntos& points, int index);

} // namespace norvak
