#include "core/view/IsolineTracer.h"

#include "core/view/GridFrame.h"

#include <cstdint>

namespace norvak {

namespace {

// A pair of neighbouring nodes: (r, c)-(r, c + 1) when horizontal, (r, c)-(r + 1, c)
// otherwise.
struct Pair
{
    int r;
    int c;
    bool horizontal;
};

class Tracer
{
public:
    Tracer(const Grid<float>& values, float dx, float dy, float level)
        : values_(values), rows_(values.rows()), cols_(values.cols()), dx_(dx), dy_(dy), level_(level),
          above_(static_cast<size_t>(rows_) * static_cast<size_t>(cols_)),
          crossedH_(static_cast<size_t>(rows_) * static_cast<size_t>(cols_ - 1)),
          crossedV_(static_cast<size_t>(rows_ - 1) * static_cast<size_t>(cols_))
    {
        for (int r = 0; r < rows_; ++r) {
            for (int c = 0; c < cols_; ++c) {
                above_[index(r, c)] = values_[r][c] - level_ > 0;
            }
        }
    }

    std::vector<Isoline> run()
    {
        // Open isolines from the border, each entering the square inside the grid.
        for (int c = 0; c + 1 < cols_; ++c) {
            startAt({0, c, true}, 0, c, false);
        }
        for (int c = 0; c + 1 < cols_; ++c) {
            startAt({rows_ - 1, c, true}, rows_ - 2, c, false);
        }
        for (int r = 0; r + 1 < rows_; ++r) {
            startAt({r, 0, false}, r, 0, false);
        }
        for (int r = 0; r + 1 < rows_; ++r) {
            startAt({r, cols_ - 1, false}, r, cols_ - 2, false);
        }
        // What is left crosses the level away from the border: closed isolines.
        for (int r = 1; r + 1 < rows_; ++r) {
            for (int c = 0; c + 1 < cols_; ++c) {
                startAt({r, c, true}, r, c, true);
            }
        }
        for (int r = 0; r + 1 < rows_; ++r) {
            for (int c = 1; c + 1 < cols_; ++c) {
                startAt({r, c, false}, r, c, true);
            }
        }
        return std::move(isolines_);
    }

private:
    size_t index(int r, int c) const { return static_cast<size_t>(r) * static_cast<size_t>(cols_) + c; }

    std::vector<uint8_t>::reference crossed(const Pair& p)
    {
        return p.horizontal ? crossedH_[static_cast<size_t>(p.r) * static_cast<size_t>(cols_ - 1) + p.c]
                            : crossedV_[index(p.r, p.c)];
    }

    int otherRow(const Pair& p) const { return p.horizontal ? p.r : p.r + 1; }
    int otherCol(const Pair& p) const { return p.horizontal ? p.c + 1 : p.c; }

    bool straddles(const Pair& p) const
    {
        return above_[index(p.r, p.c)] != above_[index(otherRow(p), otherCol(p))];
    }

    // Where the level lies between the pair's nodes. The two values differ: one of them
    // exceeds the level and the other does not.
    TVector crossing(const Pair& p) const
    {
        const int ny = rows_ - 2;
        const TVector a = gridPosition(ny, dx_, dy_, p.r, p.c);
        const TVector b = gridPosition(ny, dx_, dy_, otherRow(p), otherCol(p));
        const float va = values_[p.r][p.c];
        const float vb = values_[otherRow(p)][otherCol(p)];
        TVector at = a + (b - a) * ((level_ - va) / (vb - va));
        at.z = level_;
        return at;
    }

    void take(const Pair& p, std::vector<TVector>& points)
    {
        crossed(p) = 1;
        const TVector at = crossing(p);
        if (points.empty() || at.x != points.back().x || at.y != points.back().y) {
            points.push_back(at);
        }
    }

    // Traces from `start`, entering the square whose top left node is (r, c).
    void startAt(const Pair& start, int r, int c, bool closed)
    {
        if (crossed(start) || !straddles(start)) {
            return;
        }
        Isoline line;
        line.closed = closed;
        take(start, line.points);
        while (r >= 0 && c >= 0 && r + 1 < rows_ && c + 1 < cols_) {
            // The square's four pairs and the square beyond each of them.
            const Pair sides[4] = {{r, c, true}, {r, c + 1, false}, {r + 1, c, true}, {r, c, false}};
            const int stepR[4] = {-1, 0, 1, 0};
            const int stepC[4] = {0, 1, 0, -1};
            int side = 0;
            while (side < 4 && (crossed(sides[side]) || !straddles(sides[side]))) {
                ++side;
            }
            if (side == 4) {
                break;
            }
            take(sides[side], line.points);
            r += stepR[side];
            c += stepC[side];
        }
        if (line.points.size() < 2) {
            return;
        }
        if (closed && (line.points.back().x != line.points.front().x ||
                       line.points.back().y != line.points.front().y)) {
            line.points.push_back(line.points.front());
        }
        isolines_.push_back(std::move(line));
    }

    const Grid<float>& values_;
    int rows_;
    int cols_;
    float dx_;
    float dy_;
    float level_;
    std::vector<uint8_t> above_;
    std::vector<uint8_t> crossedH_;
    std::vector<uint8_t> crossedV_;
    std::vector<Isoline> isolines_;
};

} // namespace

std::vector<Isoline> traceIsolines(const Grid<float>& values, float dx, float dy, float level)
{
    if (values.rows() < 2 || values.cols() < 2) {
        return {};
    }
    return Tracer(values, dx, dy, level).run();
}

} // namespace norvak
