#include "core/view/IsolineTracer.h"

#include "core/view/GridFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace norvak {
namespace {

Grid<float> gridOf(const std::vector<std::vector<float>>& rows)
{
    Grid<float> g(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (int r = 0; r < g.rows(); ++r) {
        for (int c = 0; c < g.cols(); ++c) {
            g[r][c] = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
        }
    }
    return g;
}

bool samePoint(const TVector& a, const TVector& b)
{
    return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f;
}

// Every point of `lines` lies on a pair of neighbouring nodes that straddles the level,
// where the linear interpolation meets it, and every such pair is crossed exactly once.
void expectEveryStraddlingPairCrossedOnce(const Grid<float>& v, float dx, float dy, float level,
                                          const std::vector<Isoline>& lines)
{
    const int ny = v.rows() - 2;
    std::vector<TVector> points;
    for (const Isoline& line : lines) {
        points.insert(points.end(), line.points.begin(), line.points.end() - (line.closed ? 1 : 0));
    }
    size_t pairs = 0;
    for (int r = 0; r < v.rows(); ++r) {
        for (int c = 0; c < v.cols(); ++c) {
            const int ends[2][2] = {{r, c + 1}, {r + 1, c}};
            for (const auto& e : ends) {
                if (e[0] >= v.rows() || e[1] >= v.cols() || (v[r][c] > level) == (v[e[0]][e[1]] > level)) {
                    continue;
                }
                ++pairs;
                const TVector a = gridPosition(ny, dx, dy, r, c);
                const TVector b = gridPosition(ny, dx, dy, e[0], e[1]);
                const TVector expected = a + (b - a) * ((level - v[r][c]) / (v[e[0]][e[1]] - v[r][c]));
                const auto hits = std::count_if(points.begin(), points.end(),
                                                [&](const TVector& p) { return samePoint(p, expected); });
                EXPECT_EQ(hits, 1) << "pair (" << r << "," << c << ")-(" << e[0] << "," << e[1] << ")";
            }
        }
    }
    EXPECT_EQ(points.size(), pairs);
}

TEST(IsolineTracer, SinglePeakGivesOneClosedIsolineAroundIt)
{
    const Grid<float> v =
        gridOf({{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 10, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
    const std::vector<Isoline> lines = traceIsolines(v, 2, 1, 5);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].closed);
    ASSERT_EQ(lines[0].points.size(), 5u);
    EXPECT_TRUE(samePoint(lines[0].points.front(), lines[0].points.back()));
    // Half way from the peak node (grid position (3, 2)) to each neighbour.
    const TVector peak = gridPosition(3, 2, 1, 2, 2);
    for (const TVector& p : lines[0].points) {
        EXPECT_FLOAT_EQ(std::fabs(p.x - peak.x) / 2 + std::fabs(p.y - peak.y), 0.5f);
        EXPECT_EQ(p.z, 5);
    }
    expectEveryStraddlingPairCrossedOnce(v, 2, 1, 5, lines);
}

TEST(IsolineTracer, RampGivesOpenIsolinesFromBorderToBorder)
{
    Grid<float> v(6, 7);
    for (int r = 0; r < v.rows(); ++r) {
        for (int c = 0; c < v.cols(); ++c) {
            v[r][c] = static_cast<float>(c); // rising to the right
        }
    }
    for (const float level : {1.5f, 4.25f}) {
        const std::vector<Isoline> lines = traceIsolines(v, 1, 1, level);
        ASSERT_EQ(lines.size(), 1u) << level;
        EXPECT_FALSE(lines[0].closed);
        ASSERT_EQ(lines[0].points.size(), 6u);
        for (const TVector& p : lines[0].points) {
            EXPECT_FLOAT_EQ(p.x, level - 0.5f); // between the columns around the level
        }
        // From one border row to the other.
        EXPECT_FLOAT_EQ(std::fabs(lines[0].points.front().y - lines[0].points.back().y), 5);
        expectEveryStraddlingPairCrossedOnce(v, 1, 1, level, lines);
    }
}

TEST(IsolineTracer, SaddleCrossesEachPairOnceInClosedIsolines)
{
    const Grid<float> v = gridOf({{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}});
    const std::vector<Isoline> lines = traceIsolines(v, 1, 1, 0.5f);
    ASSERT_FALSE(lines.empty());
    for (const Isoline& line : lines) {
        EXPECT_TRUE(line.closed);
        EXPECT_TRUE(samePoint(line.points.front(), line.points.back()));
    }
    expectEveryStraddlingPairCrossedOnce(v, 1, 1, 0.5f, lines);
}

TEST(IsolineTracer, LevelEqualToNodeValues)
{
    const Grid<float> v =
        gridOf({{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 10, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}});
    // Nodes at the level are not above it: the isoline runs through the peak's neighbours.
    const std::vector<Isoline> lines = traceIsolines(v, 1, 1, 5);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].closed);
    ASSERT_EQ(lines[0].points.size(), 5u);
    for (const TVector& p : lines[0].points) {
        const bool onNeighbour =
            samePoint(p, gridPosition(3, 1, 1, 1, 2)) || samePoint(p, gridPosition(3, 1, 1, 3, 2)) ||
            samePoint(p, gridPosition(3, 1, 1, 2, 1)) || samePoint(p, gridPosition(3, 1, 1, 2, 3));
        EXPECT_TRUE(onNeighbour) << p.x << " " << p.y;
    }
    // A level at the peak or at a flat grid has no node above it.
    EXPECT_TRUE(traceIsolines(v, 1, 1, 10).empty());
    EXPECT_TRUE(traceIsolines(Grid<float>(4, 4, 5.0f), 1, 1, 5).empty());
}

TEST(IsolineTracer, EveryCrossingLiesBetweenTheRightNodes)
{
    // An irregular surface with isolines leaving through every side, the right edge
    // included, and closed ones inside.
    Grid<float> v(9, 11);
    uint32_t seed = 12345;
    for (int r = 0; r < v.rows(); ++r) {
        for (int c = 0; c < v.cols(); ++c) {
            seed = seed * 1103515245u + 12345u;
            v[r][c] = static_cast<float>(c) + static_cast<float>((seed >> 16) % 1000) / 250.0f;
        }
    }
    for (const float level : {2.5f, 5.1f, 7.7f, 10.3f}) {
        const std::vector<Isoline> lines = traceIsolines(v, 1.5f, 0.7f, level);
        ASSERT_FALSE(lines.empty()) << level;
        expectEveryStraddlingPairCrossedOnce(v, 1.5f, 0.7f, level, lines);
    }
}

} // namespace
} // namespace norvak
