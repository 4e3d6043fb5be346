// A rectangular array of values held in one contiguous row-major block, so that a
// calculation grid of a zone is one allocation per quantity and `g[row][col]` is a
// plain index computation. Rows and columns count from 0.
#pragma once

#include <cstddef>
#include <vector>

namespace norvak {

template <typename T> class Grid
{
public:
    Grid() = default;
    Grid(int rows, int cols, const T& value = T()) { reset(rows, cols, value); }

    // Resizes to rows x cols and sets every value (negative sizes give an empty grid).
    void reset(int rows, int cols, const T& value = T())
    {
        rows_ = rows > 0 && cols > 0 ? rows : 0;
        cols_ = rows > 0 && cols > 0 ? cols : 0;
        data_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(cols_), value);
    }
    void clear()
    {
        rows_ = cols_ = 0;
        data_.clear();
        data_.shrink_to_fit();
    }
    void fill(const T& value) { data_.assign(data_.size(), value); }

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    bool empty() const { return data_.empty(); }

    // Row `r` as a pointer to its first value; index it with the column.
    T* operator[](int r) { return data_.data() + static_cast<ptrdiff_t>(r) * cols_; }
    const T* operator[](int r) const { return data_.data() + static_cast<ptrdiff_t>(r) * cols_; }

    // The whole block and the distance between rows, for loops over raw memory.
    T* data() { return data_.data(); }
    const T* data() const { return data_.data(); }
    int stride() const { return cols_; }

    friend bool operator==(const Grid&, const Grid&) = default;

private:
    int rows_ = 0;
    int cols_ = 0;
    std::vector<T> data_;
};

} // namespace norvak
