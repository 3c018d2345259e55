#include "solver.h"

#include "decimal.h"
#include "file_ptr.h"
#include "input.h"
#include "numread.h"
#include "search.h"
#include "split.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

using namespace halfcut_search;

namespace
{

// The readers' buffers, process-wide, off the stack.
char input_buffer[text_buffer_size];
char answer_buffer[256];

// Reads the printed answer back as halfcut reads its answer file: the line as
// printed, its newline included, through halfcut's reader.
bool read_back(const char* line, std::size_t length, double back[4])
{
    text_reader r;
    attach_memory_reader(&r, line, length, answer_buffer, sizeof answer_buffer);
    for (int k = 0; k < 4; ++k) {
        if (read_double(&r, &back[k]) != read_status::value) return false;
    }
    return true;
}

// A point that makes up more than half of a set, if any (weighted
// Boyer-Moore vote, then a count). Equal values are one point to ccw: -0 and
// +0 give the same signs.
bool majority(const halfcut_points& p, int j, double* mx, double* my, long long* count)
{
    double cx = 0, cy = 0;
    long long votes                 = 0;
    const std::vector<point_xy>& ps = p.points[j];
    for (const point_xy& q : ps) {
        if (votes == 0) {
            cx    = q.x;
            cy    = q.y;
            votes = 1;
        } else if (q.x == cx && q.y == cy) {
            ++votes;
        } else {
            --votes;
        }
    }
    if (p.origin[j] > 0) {
        const long long w = p.origin[j];
        if (votes == 0 || (cx == 0 && cy == 0)) {
            cx = cy = 0;
        } else if (w > votes) {
            cx = cy = 0;
        }
    }
    long long occurs = (cx == 0 && cy == 0) ? p.origin[j] : 0;
    for (const point_xy& q : ps)
        occurs += q.x == cx && q.y == cy;
    *mx    = cx;
    *my    = cy;
    *count = occurs;
    return occurs > p.total[j] - occurs;
}

// A set of odd size: each side of a line through none of its points holds
// a whole number of them, so the two sides cannot be equal.
bool odd_set(const halfcut_points& p, halfcut_solution* sol)
{
    for (int j = 0; j < 2; ++j) {
        if (p.total[j] % 2 != 0) {
            sol->status = solve_status::impossible;
            sol->reason = solve_reason::odd_set;
            sol->set    = j;
            sol->count  = p.total[j];
            return true;
        }
    }
    return false;
}

// A point halfcut finds on every line (point_on_every_line), the first in
// input order.
bool on_every_line(const halfcut_points& p, halfcut_solution* sol)
{
    for (int j = 0; j < 2; ++j) {
        const std::vector<point_xy>& ps = p.points[j];
        for (std::size_t i = 0; i < ps.size(); ++i) {
            if (point_on_every_line(ps[i].x, ps[i].y)) {
                sol->status = solve_status::impossible;
                sol->reason = solve_reason::on_every_line;
                sol->set    = j;
                sol->index  = static_cast<long long>(i) + 1;
                sol->x      = ps[i].x;
                sol->y      = ps[i].y;
                return true;
            }
        }
    }
    return false;
}

// Whether one of the proofs shows that no line is correct; *sol then says
// which, and why.
bool proven_impossible(const halfcut_points& p, halfcut_solution* sol)
{
    if (odd_set(p, sol) || on_every_line(p, sol)) return true;
    for (int j = 0; j < 2; ++j) {
        if (majority(p, j, &sol->x, &sol->y, &sol->count)) {
            sol->status = solve_status::impossible;
            sol->reason = solve_reason::majority;
            sol->set    = j;
            return true;
        }
    }
    return false;
}

} // namespace

bool point_on_every_line(double x, double y)
{
    constexpr double beyond = 0x1p63; // the magnitudes past it have neighbours 2048 apart
    return std::isnan(x) || std::isnan(y) || (std::fabs(x) > beyond && std::fabs(y) > beyond);
}

bool halfcut_search::try_answer(search& s, double px, double py, double vx, double vy)
{
    halfcut_solution& sol  = *s.solution;
    const double values[4] = {px + 0.0, py + 0.0, vx + 0.0, vy + 0.0}; // no "-0"
    char text[4 * sizeof(decimal) + 1];
    char* at = text;
    for (int k = 0; k < 4; ++k) {
        if (k > 0) *at++ = ' ';
        const decimal v     = shortest(values[k]);
        const std::size_t n = std::strlen(v.text);
        std::memcpy(at, v.text, n);
        at += n;
    }
    *at = '\n';
    ++sol.tried.candidates;
    // A check reads every point with halfcut's ccw: about four evaluations'
    // worth a point.
    sol.tried.work += 4 * static_cast<long long>(s.sets[0].present + s.sets[1].present + 1);
    double back[4];
    if (!read_back(text, static_cast<std::size_t>(at - text) + 1, back) ||
        !halfcut_accepts(*s.points, back)) {
        ++sol.tried.spoiled;
        return false;
    }
    sol.status = solve_status::found;
    std::memcpy(sol.answer, back, sizeof back);
    sol.line.assign(text, at);
    return true;
}

bool read_halfcut_points(const char* path, halfcut_points* points, int* over)
{
    *points = halfcut_points{};
    *over   = -1;
    const file_ptr f(open_input_file(path));
    if (!f) return false;
    input_reader r;
    attach_input(&r, f.get(), input_buffer, sizeof input_buffer);
    count_text_lines(&r.text); // a malformed input is reported by line and column
    // Each set's array of exactly its count's size (or solve_max_points),
    // made when the count is read: a vector that doubles would hold its old
    // and its new array at once. A count larger than the points present
    // reserves room that is never touched, and so never resident.
    input_item item;
    bool reserved[2] = {};
    while (next_input_item(&r, &item)) {
        const int j = item.set;
        points->total[j] += item.count;
        if (item.missing) {
            points->origin[j] += item.count;
            continue;
        }
        std::vector<point_xy>& ps = points->points[j];
        if (!reserved[j]) {
            reserved[j] = true;
            ps.reserve(static_cast<std::size_t>(std::min(r.progress.n[j], solve_max_points)));
        }
        if (static_cast<long long>(ps.size()) >= solve_max_points) {
            if (*over < 0) *over = j;
        } else {
            ps.push_back({item.x, item.y});
        }
    }
    points->read             = r.progress;
    points->read.read_failed = r.text.failed;
    return !r.text.failed; // a read error leaves the points unknown
}

bool halfcut_accepts(const halfcut_points& points, const double answer[4])
{
    // The points in the order halfcut reads them: each set's points present,
    // then the points at (0, 0) that its count adds, as one item of their
    // number, as halfcut's reader gives them.
    int set       = 0;
    std::size_t i = 0;
    return line_splits(answer, [&](input_item* p) {
        for (; set < 2; ++set, i = 0) {
            const std::vector<point_xy>& ps = points.points[set];
            const long long index           = static_cast<long long>(i) + 1;
            if (i < ps.size()) {
                *p = {set, index, 1, ps[i].x, ps[i].y, false};
                ++i;
                return true;
            }
            if (i++ == ps.size() && points.origin[set] > 0) {
                *p = {set, index, points.origin[set], 0, 0, true};
                return true;
            }
        }
        return false;
    });
}

halfcut_solution solve_halfcut_points(halfcut_points points)
{
    halfcut_solution sol;
    sol.read = points.read;
    if (proven_impossible(points, &sol)) return sol;
    search s;
    start_search(&s, &points, &sol);
    run_bisection(s);
    if (!found(s)) region_search(s);
    if (sol.status != solve_status::found) {
        sol.status = solve_status::not_found;
        sol.reason = solve_reason::no_line;
    }
    return sol;
}

halfcut_solution solve_halfcut_read(halfcut_points points, int over)
{
    if (over < 0) return solve_halfcut_points(std::move(points));
    halfcut_solution sol;
    sol.read = points.read;
    if (odd_set(points, &sol)) return sol; // the sizes are known all the same
    sol.status = solve_status::not_found;
    sol.reason = solve_reason::too_many;
    sol.set    = over;
    sol.count  = points.total[over] - points.origin[over];
    return sol;
}

halfcut_solution solve_halfcut_file(const char* path)
{
    halfcut_points points;
    int over = -1;
    if (!read_halfcut_points(path, &points, &over)) {
        halfcut_solution sol;
        sol.status = solve_status::unreadable;
        sol.read   = points.read;
        return sol;
    }
    return solve_halfcut_read(std::move(points), over);
}
