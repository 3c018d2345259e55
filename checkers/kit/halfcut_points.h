#pragma once
#include "input.h"

#include <cstddef>
#include <memory>
#include <vector>

// A point present in a halfcut input.
struct point_xy {
    double x, y;
};

// The points of a test input as halfcut judges them. The points present in
// the file are kept one by one in input order; the points at (0, 0) that a
// count adds where reading stopped are kept as their number only, so that a
// count of 10^15 costs nothing.
struct halfcut_points {
    std::vector<point_xy> points[2]; // the points present, per set, 16 bytes each
    long long origin[2] = {};        // points at (0, 0) added by the count
    long long total[2]  = {};        // the set's size as halfcut counts it
    input_progress read{};           // where and why reading stopped, if it did
};

// Most points present per set that solve holds (16 bytes each; its search
// takes about 2 more a point). Past it the input is still read to the end,
// so that an odd set is still proven impossible, but no answer is searched
// for.
constexpr long long solve_max_points = 2000000;

// A sequence that grows in blocks of a fixed size, so that growing never
// copies: a vector that doubles holds its old and its new array at once, half
// as much again as it keeps. Elements are read and written by index or block
// by block; a block may be released once it is no longer needed.
template <typename T> class chunked
{
  public:
    // Blocks one element short of 2^14: with the allocator's own 16 bytes they
    // still fit the pages that 2^14 elements would fill, 16-byte ones exactly.
    static constexpr std::size_t block_size = (std::size_t{1} << 14) - 1;

    void push_back(const T& v)
    {
        if (size_ % block_size == 0) blocks_.emplace_back(new T[block_size]);
        blocks_.back()[size_ % block_size] = v;
        ++size_;
    }
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return blocks_[i / block_size][i % block_size]; }
    std::size_t blocks() const { return blocks_.size(); }
    T* block(std::size_t k) { return blocks_[k].get(); }
    // Elements held by block k.
    std::size_t block_length(std::size_t k) const
    {
        return k + 1 < blocks_.size() ? block_size : size_ - k * block_size;
    }
    void release(std::size_t k) { blocks_[k].reset(); }

    // Appends every element to out, which gets room for exactly that many,
    // releasing each block once copied: never more than one block beyond the
    // elements held.
    void move_into(std::vector<T>* out)
    {
        out->reserve(out->size() + size_);
        for (std::size_t k = 0; k < blocks_.size(); ++k) {
            out->insert(out->end(), block(k), block(k) + block_length(k));
            release(k);
        }
        blocks_.clear();
        size_ = 0;
    }

  private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};
