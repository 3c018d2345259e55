#include "picture_input.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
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

void include_bounds(picture_bounds* b, const picture_bounds& c)
{
    if (!c.any) return;
    include_point(b, c.min_x, c.min_y);
    include_point(b, c.max_x, c.max_y);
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

bool farther(const near_point& a, const near_point& b)
{
    return a.distance < b.distance;
}

// Offers a point at distance d to s: kept while there is room or it is
// nearer than the farthest kept, which it then replaces; radius falls to the
// nearest point left out.
void offer(near_store& s, const near_point& q)
{
    if (!(q.distance <= std::numeric_limits<double>::max())) { // NaN or infinite: far
        s.radius = std::fmin(s.radius, std::numeric_limits<double>::max());
        return;
    }
    if (!(q.distance < s.radius)) return;
    if (s.points.size() < s.max) {
        s.points.push_back(q);
        std::push_heap(s.points.begin(), s.points.end(), farther);
        return;
    }
    if (q.distance < s.points.front().distance) {
        std::pop_heap(s.points.begin(), s.points.end(), farther);
        s.radius        = std::fmin(s.radius, s.points.back().distance);
        s.points.back() = q;
        std::push_heap(s.points.begin(), s.points.end(), farther);
    } else {
        s.radius = std::fmin(s.radius, q.distance);
    }
}

} // namespace

void start_picture_input(picture_input* p)
{
    *p      = picture_input{};
    p->read = true;
    for (picture_set& s : p->sets)
        s.drawn.reserve(picture_points_max);
    p->near_line.max = line_points_max;
    p->near_line.points.reserve(line_points_max);
    p->near_hit.max = hit_points_max;
    p->near_hit.points.reserve(hit_points_max);
    start_grid(&p->grid);
}

void add_picture_item(picture_input* p, const input_item& item, const split_count* judging)
{
    if (judging && !p->line_known) {
        p->line_known = true;
        p->line       = line_of(*judging);
    }
    ++p->items;
    picture_set& s = p->sets[item.set];
    if (item.missing) {
        if (s.missing == 0) s.first_missing = item.index;
        s.missing += item.count;
        include_point(&p->bounds, 0, 0);
        add_to_grid(&p->grid, item.set, 0, 0, item.count);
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
    add_to_grid(&p->grid, item.set, item.x, item.y, 1);
    if (p->line_known && p->line.direction)
        offer(p->near_line,
              near_point{item.x, item.y, std::fabs(line_offset(p->line, item.x, item.y)),
                         item.index, item.set, judging != nullptr});
    if (p->hit_known)
        offer(p->near_hit,
              near_point{item.x, item.y,
                         std::fmax(std::fabs(item.x - p->hit_x), std::fabs(item.y - p->hit_y)),
                         item.index, item.set, false});
}

void set_picture_hit(picture_input* p, const input_item& on_line)
{
    p->hit_known        = std::isfinite(on_line.x) && std::isfinite(on_line.y);
    p->hit_x            = on_line.x;
    p->hit_y            = on_line.y;
    p->hit_set          = on_line.set;
    p->hit_index        = on_line.index;
    p->items_before_hit = p->items - 1; // the judging's last item is the point on the line
    for (near_point& q : p->near_line.points)
        if (q.set == on_line.set && q.index == on_line.index) q.judged = false;
}

bool sample_whole(const picture_input& p)
{
    return static_cast<long long>(p.sets[0].drawn.size()) == p.sets[0].finite &&
           static_cast<long long>(p.sets[1].drawn.size()) == p.sets[1].finite;
}

void finish_picture_input(picture_input* p, const input_progress& progress)
{
    p->progress = progress;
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
