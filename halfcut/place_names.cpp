/*
 * Formats names with snprintf into a place_name returned by value, so the caller holds its own
 * copy of the text. Point and coordinate names all end in write_points, which picks the wording
 * from the range and then adds the set; a single point is passed as a range whose ends are equal.
 */
#include "place_names.h"

#include "halfcut_words.h"

#include <cstdio>

namespace
{

// Writes the name points_name gives into out[0, room).
void write_points(char* out, std::size_t room, int set, long long from, long long to)
{
    const int length = from == to       ? std::snprintf(out, room, "point %lld", from)
                       : from + 1 == to ? std::snprintf(out, room, "points %lld and %lld", from, to)
                                        : std::snprintf(out, room, "points %lld to %lld", from, to);
    // snprintf returns the length the whole text needs, so length < room means nothing was cut and
    // the suffix starts on the terminator.
    if (set >= 0 && length > 0 && static_cast<std::size_t>(length) < room)
        std::snprintf(out + length, room - static_cast<std::size_t>(length), " of the %s set",
                      set_name(set));
}

} // namespace

place_name count_name(int set)
{
    place_name n;
    std::snprintf(n.text, sizeof n.text, "the count of the %s set", set_name(set));
    return n;
}

place_name point_name(int set, long long index)
{
    return points_name(set, index, index);
}

place_name coordinate_name(int set, long long index, bool y)
{
    place_name n;
    const int length = std::snprintf(n.text, sizeof n.text, "%c of ", y ? 'y' : 'x');
    // The prefix takes 5 characters, leaving write_points 107 of the 112 bytes.
    write_points(n.text + length, sizeof n.text - static_cast<std::size_t>(length), set, index,
                 index);
    return n;
}

place_name value_name(int set, long long index, bool y)
{
    return index == 0 ? count_name(set) : coordinate_name(set, index, y);
}

place_name points_name(int set, long long from, long long to)
{
    place_name n;
    write_points(n.text, sizeof n.text, set, from, to);
    return n;
}

place_name line_column(text_place p)
{
    place_name n;
    std::snprintf(n.text, sizeof n.text, "line %lld, column %lld", p.line, p.column);
    return n;
}
