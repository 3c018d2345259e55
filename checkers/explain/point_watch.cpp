#include "point_watch.h"

#include "exact_orient.h"
#include "halfcut_exact.h"
#include "numread.h"
#include "orient.h"

#include <cstring>

namespace
{

// Bytes held past the next read's start below which its place is found at
// once: more than any point takes but one with kilobytes of white space.
constexpr std::size_t eager_place_bytes = 4096;

// The buffer of the reads made again, and the bytes kept before a set's
// count: as large as the input's reader's.
char replay_buffer[text_buffer_size];
char ahead[text_buffer_size];

bool same_bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Reads bytes [from, now) of r's text again, where r holds them: the last
// counts of the set counts due (the first set's, then the second's), then
// the x and the y unless with_x is false (the y alone). The values must be
// the ones the judging read, and the reads must end at now where the y was
// read as a value. Gives the offset of the first value's first byte after
// the counts: the x's, or the y's.
bool read_again(const input_reader* r, long long from, long long now, int counts, bool with_x,
                const input_item& item, long long* start)
{
    const text_reader& t = r->text;
    if (from < t.base || now < from) return false;
    text_reader m;
    attach_memory_reader(&m, t.buffer + (from - t.base), static_cast<std::size_t>(now - from),
                         replay_buffer, sizeof replay_buffer);
    const input_progress& in = r->progress;
    for (int k = counts; k > 0; --k) {
        const int set = item.set - (k - 1); // two counts: the first set's, then the second's
        long long n   = 0;
        if (set < 0 || read_count(&m, &n) != read_status::value || n != in.n[set]) return false;
    }
    skip_text_space(&m);
    *start   = from + bytes_consumed(&m);
    double v = 0;
    if (with_x && (read_double(&m, &v) != read_status::value || !same_bits(v, item.x)))
        return false;
    // The point's y was not read as a value where reading stopped at it.
    const bool stopped_at_y =
        in.stopped && in.stop_at_y && in.stop_set == item.set && in.stop_index == item.index;
    if (stopped_at_y) return with_x;
    return read_double(&m, &v) == read_status::value && same_bits(v, item.y) &&
           from + bytes_consumed(&m) == now;
}

} // namespace

bool find_place(const input_reader* r, long long from, int counts, watched_point* p)
{
    const text_reader& t = r->text;
    const long long now  = bytes_consumed(&t);
    long long start      = 0;
    p->placed = p->at_y = false;
    if (from >= t.base) {
        p->placed = read_again(r, from, now, counts, true, p->item, &start);
    } else {
        // A refill dropped the bytes before the buffer: from its start, the
        // reads were a tail of the ones due. The longest that fits is taken.
        for (int k = counts; k >= 0 && !p->placed; --k)
            p->placed = read_again(r, t.base, now, k, true, p->item, &start);
        if (!p->placed) p->placed = p->at_y = read_again(r, t.base, now, 0, false, p->item, &start);
    }
    if (p->placed) p->place = text_place_of(&t, start);
    return p->placed;
}

namespace
{

// Where the judging's next read begins: its white space consumed, and
// before a count the bytes the buffer holds from there kept. Only where the
// judging reads on.
void mark_next(point_watch* w, bool count_next)
{
    text_reader* t = &w->reader->text;
    skip_text_space(t);
    w->next_at = bytes_consumed(t);
    // Its place is found when asked for, while the buffer still holds it: a
    // refill before then needs fewer bytes held than a point takes, and so
    // where as few are held the place is found now.
    const std::size_t held = t->end - t->next;
    w->next_placed         = held < eager_place_bytes;
    if (w->next_placed) w->next_place = text_place_after(t, &w->mark, w->next_at);
    w->ahead_length = 0;
    if (!count_next) return;
    w->ahead_length = held < sizeof ahead ? held : sizeof ahead;
    std::memcpy(ahead, t->buffer + t->next, w->ahead_length);
}

// Finds the place of the next read's start where mark_next left it for
// later and the buffer still holds it.
void place_next(point_watch* w)
{
    const text_reader* t = &w->reader->text;
    if (w->next_placed || w->next_at < t->base) return;
    w->next_place  = text_place_of(t, w->next_at);
    w->next_placed = true;
}

// The place of a set's first point from the bytes kept at the read of its
// count (two counts when the first set had no point): false where they do
// not hold the x whole.
bool place_from_ahead(const point_watch& w, int counts, watched_point* p)
{
    if (!w.next_placed) return false;
    text_reader m;
    attach_memory_reader(&m, ahead, w.ahead_length, replay_buffer, sizeof replay_buffer);
    const input_progress& in = w.reader->progress;
    for (int k = counts; k > 0; --k) {
        const int set = p->item.set - (k - 1);
        long long n   = 0;
        if (read_count(&m, &n) != read_status::value || n != in.n[set]) return false;
    }
    skip_text_space(&m);
    const long long x_at = bytes_consumed(&m);
    double x             = 0;
    // The x read whole: white space or more bytes follow it in what is kept.
    if (read_double(&m, &x) != read_status::value || !same_bits(x, p->item.x) ||
        bytes_consumed(&m) >= static_cast<long long>(w.ahead_length))
        return false;
    text_place place = w.next_place;
    for (long long i = 0; i < x_at; ++i) {
        if (ahead[i] == '\n') {
            ++place.line;
            place.column = 1;
        } else {
            ++place.column;
        }
    }
    p->placed = true;
    p->at_y   = false;
    p->place  = place;
    return true;
}

// Whether the judging reads on after item: not after the point on the
// line, the missing points, a point where reading stopped, or the last
// point of the second set.
bool reads_on(const point_watch& w, const input_item& item, int halfcut)
{
    const input_progress& in = w.reader->progress;
    return halfcut != 0 && !item.missing && !in.stopped &&
           !(item.set == 1 && item.index >= in.n[1]);
}

} // namespace

void start_point_watch(point_watch* w, input_reader* reader)
{
    *w        = point_watch{};
    w->reader = reader;
}

void watch_line(point_watch* w, const split_count& line)
{
    w->line    = line;
    w->started = true;
    mark_next(w, true); // before the first set's count
}

void watch_item(point_watch* w, const input_item& item)
{
    const split_count& l = w->line;
    const int halfcut    = ccw(item.x, item.y, l.px, l.py, l.qx, l.qy);
    const int exact      = exact_side(l, item.x, item.y);
    // A side is only ever found for finite values.
    const bool finite  = exact != 0 || exact_finite(item.x, item.y, l.px, l.py, l.qx, l.qy);
    const bool changed = finite && halfcut != exact;
    // The point on the line, and the first points whose side rounding
    // changed, are named by place.
    if (halfcut == 0 || (changed && w->named_count < rounding_named_max)) {
        watched_point p;
        p.item    = item;
        p.halfcut = halfcut;
        p.exact   = exact;
        // The reads of this item: the count of its set before its first
        // point, and before that the first set's count when that set had no
        // point.
        const int counts = item.index == 1 ? (item.set == 1 && !w->first_set_seen ? 2 : 1) : 0;
        place_next(w);
        if (item.missing) {
            p.place  = w->reader->progress.found.place;
            p.placed = p.place.line > 0;
        } else if (counts == 0 && w->next_placed) {
            p.placed = true; // its x begins where the white space before it ended
            p.place  = w->next_place;
        } else if (counts == 0 || !place_from_ahead(*w, counts, &p)) {
            find_place(w->reader, w->next_at, counts, &p);
        }
        if (halfcut == 0)
            w->on_line = p;
        else
            w->named[w->named_count++] = p;
    }
    w->first_set_seen |= item.set == 0;
    // After the first set's last point comes the second set's count.
    if (reads_on(*w, item, halfcut))
        mark_next(w, item.set == 0 && item.index >= w->reader->progress.n[0]);
    if (halfcut == 0) return; // the point on the line: the judging stops, uncounted
    const int s = item.set;
    if (!finite)
        w->unknown[s] += item.count;
    else if (exact > 0)
        w->left[s] += item.count;
    else if (exact < 0)
        w->right[s] += item.count;
    else
        w->on[s] += item.count;
    if (changed) w->changed += item.count;
}
