#include "input.h"

#include "utf8_file.h"

std::FILE* open_input_file(const char* path, file_fault* fault)
{
    file_fault why = file_fault::none;
    std::FILE* f   = open_for_reading(path, &why);
    if (fault) *fault = why;
    return f;
}

void attach_input(input_reader* r, std::FILE* f, char* buffer, std::size_t size)
{
    r->set      = 0;
    r->next     = 0;
    r->progress = input_progress{};
    attach_reader(&r->text, f, buffer, size);
}

namespace
{

// Records where and why reading stopped; every later value is zero.
void stop_reading(input_reader* r, read_status why, long long offset, long long index, bool at_y)
{
    input_progress& p = r->progress;
    p.stopped         = true;
    p.stop            = why;
    p.stop_offset     = offset;
    p.stop_set        = r->set;
    p.stop_index      = index;
    p.stop_at_y       = at_y;
    p.read_failed     = r->text.failed;
    p.found           = text_where_stopped(&r->text, why);
}

} // namespace

bool next_input_item(input_reader* r, input_item* item)
{
    while (r->set < 2) {
        const int j = r->set;
        if (r->next == 0) { // the set's count comes first
            r->next         = 1;
            long long n     = 0;
            long long start = bytes_consumed(&r->text);
            read_status s   = r->progress.stopped ? read_status::end : read_count(&r->text, &n);
            if (s != read_status::value) {
                if (!r->progress.stopped) stop_reading(r, s, start, 0, false);
                r->set = 2; // this set and every later one are empty
                return false;
            }
            r->progress.n[j] = n;
        }
        if (r->next > r->progress.n[j]) {
            ++r->set;
            r->next = 0;
            continue;
        }
        *item = input_item{j, r->next, 1, 0, 0, false};
        if (!r->progress.stopped) {
            long long start = bytes_consumed(&r->text);
            read_status s   = read_double(&r->text, &item->x);
            if (s == read_status::value) {
                long long at_y = bytes_consumed(&r->text);
                s              = read_double(&r->text, &item->y);
                ++r->progress.present[j];
                if (s != read_status::value) stop_reading(r, s, at_y, r->next, true);
                ++r->next;
                return true;
            }
            stop_reading(r, s, start, r->next, false);
        }
        // The rest of the set are points at (0, 0); no later set is read.
        item->count   = r->progress.n[j] - r->next + 1;
        item->missing = true;
        r->set        = 2;
        return true;
    }
    return false;
}
