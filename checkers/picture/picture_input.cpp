#include "picture_input.h"

#include <cmath>
#include <cstdint>
#include <utility>

void include_point(picture_bounds* b, double x, double y)
{
    if (!b->any) {
        b->min_x = b->max_x = x;
        b->min_y = b->max_y = y;
        b->any              = true;
        return;
    }
    b->min_x = std::fmin(b->min_x, x);
    b->max_x = std::fmax(b->max_x, x);
    b->min_y = std::fmin(b->min_y, y);
    b->max_y = std::fmax(b->max_y, y);
}

namespace
{

// The sample's random numbers: splitmix64, which is the same on every
// platform (the standard library's distributions are not).
std::uint64_t next_random(std::uint64_t* state)
{
    std::uint64_t z = (*state += 0x9e3779b97f4a7c15u);
    z               = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z               = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

// Offers the finite-th finite point of s to its sample: the first
// picture_points_max are kept, and each later one replaces a kept point
// with the chance that keeps every point of the set equally likely to be
// drawn.
void keep(picture_set& s, const input_item& item, std::uint64_t* random)
{
    ++s.finite;
    const picture_point point{item.x, item.y, item.index};
    if (s.drawn.size() < picture_points_max) {
        s.drawn.push_back(point);
        return;
    }
    const std::uint64_t k = next_random(random) % static_cast<std::uint64_t>(s.finite);
    if (k < picture_points_max) s.drawn[static_cast<std::size_t>(k)] = point;
}

// Cuts s's sample to a uniform random sample of quota of its points (a
// partial shuffle: a random subset of a uniform sample is uniform).
void cut_sample(picture_set& s, std::size_t quota, std::uint64_t* random)
{
    if (s.drawn.size() <= quota) return;
    for (std::size_t i = 0; i < quota; ++i) {
        const std::uint64_t left = s.drawn.size() - i;
        const std::size_t k      = i + static_cast<std::size_t>(next_random(random) % left);
        std::swap(s.drawn[i], s.drawn[k]);
    }
    s.drawn.resize(quota);
}

} // namespace

void start_picture_input(picture_input* p)
{
    *p      = picture_input{};
    p->read = true;
    for (picture_set& s : p->sets)
        s.drawn.reserve(picture_points_max);
}

void add_picture_item(picture_input* p, const input_item& item)
{
    picture_set& s = p->sets[item.set];
    if (item.missing) {
        s.missing += item.count;
        include_point(&p->bounds, 0, 0);
        return;
    }
    ++s.present;
    if (!std::isfinite(item.x) || !std::isfinite(item.y)) {
        if (p->not_finite_count < picture_listed_max)
            p->not_finite[p->not_finite_count] = listed_point{item.set, item.index, item.x, item.y};
        ++p->not_finite_count;
        return;
    }
    include_point(&p->bounds, item.x, item.y);
    keep(s, item, &p->random);
}

void finish_picture_input(picture_input* p, const input_progress& progress)
{
    for (int s = 0; s < 2; ++s)
        p->sets[s].count = progress.n[s];
    std::uint64_t& random = p->random;

    // Past the picture's budget the smaller set keeps its share, the larger
    // the rest.
    picture_set &a = p->sets[0], &b = p->sets[1];
    if (a.drawn.size() + b.drawn.size() > picture_points_max) {
        picture_set& smaller    = a.finite <= b.finite ? a : b;
        picture_set& larger     = &smaller == &a ? b : a;
        const std::size_t share = smaller.drawn.size() < picture_points_min_share
                                      ? smaller.drawn.size()
                                      : picture_points_min_share;
        cut_sample(smaller, share, &random);
        cut_sample(larger, picture_points_max - share, &random);
    }
}
