#include "halfcut.h"

#include "numread.h"
#include "orient.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace
{

using file_ptr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Opens path for reading in binary mode; the number reader applies the text
// rules itself, so the same bytes read the same on every platform. A
// directory counts as a file that cannot be opened (Linux would open it).
file_ptr open_file(const char* path)
{
    file_ptr f(std::fopen(path, "rb"), std::fclose);
    struct stat st;
    if (f && (fstat(fileno(f.get()), &st) != 0 || (st.st_mode & S_IFMT) == S_IFDIR)) f.reset();
    return f;
}

// The number readers' buffers, process-wide, so that a run takes them neither
// from the heap nor from the stack.
char fi_buffer[text_buffer_size];
char fa_buffer[text_buffer_size];

// One point set as the input file gives it. Only the points present in the
// file are stored; a count larger than that adds points at (0, 0), which
// are judged by their number alone, so memory never follows the count.
struct point_set {
    long long n = 0; // the count as read; zero or less is an empty set
    std::vector<double> x, y;
};

// Reads the count and the points of one set. Returns false at the first
// value that cannot be read: it and every value after it keep their zero.
bool read_set(text_reader* fi, point_set& set)
{
    if (read_count(fi, &set.n) != read_status::value) {
        set.n = 0;
        return false;
    }
    for (long long i = 0; i < set.n; ++i) {
        double x, y = 0;
        if (read_double(fi, &x) != read_status::value) return false;
        bool more = read_double(fi, &y) == read_status::value;
        set.x.push_back(x);
        set.y.push_back(more ? y : 0);
        if (!more) return false;
    }
    return true;
}

const char* const correct       = "10\nCorrect solution.\n";
const char* const incorrect     = "0\nIncorrect\n";
const char* const through_point = "0\nLine goes through a point\n";

// Judges the line through (px, py) with direction (vx, vy) against both sets.
const char* judge(const point_set (&sets)[2], double px, double py, double vx, double vy)
{
    if (vx == 0 && vy == 0) return incorrect;
    if (vx < -1 || vx > 1 || vy < -1 || vy > 1) return incorrect;
    if (px < -1000 || px > 1000 || py < -1000 || py > 1000) return incorrect;

    const double qx = extended_sum(px, vx), qy = extended_sum(py, vy);
    long long c[2][2] = {}; // per set: points left (+1) and right (-1) of the line
    for (int j = 0; j < 2; ++j) {
        const point_set& set = sets[j];
        for (std::size_t i = 0; i < set.x.size(); ++i) {
            int s = ccw(set.x[i], set.y[i], px, py, qx, qy);
            if (s == 0) return through_point;
            ++c[j][s > 0 ? 0 : 1];
        }
        long long at_origin = set.n - static_cast<long long>(set.x.size());
        if (at_origin > 0) {
            int s = ccw(0, 0, px, py, qx, qy);
            if (s == 0) return through_point;
            c[j][s > 0 ? 0 : 1] += at_origin;
        }
    }
    return c[0][0] == c[0][1] && c[1][0] == c[1][1] ? correct : incorrect;
}

} // namespace

int halfcut(int argc, char* argv[], std::FILE* out)
{
    if (argc != 3) {
        std::fputs("halfcut input_file competitor_answer", out);
        return 0;
    }
    file_ptr fi = open_file(argv[1]);
    if (!fi) {
        std::fputs("0\nCannot open input.\n", out);
        return 0;
    }
    file_ptr fa = open_file(argv[2]);
    if (!fa) { // the path is data: written as it stands, never as a format
        std::fputs("0\n", out);
        std::fputs(argv[2], out);
        std::fputs("\n no competitor_answer_file\n", out);
        return 0;
    }

    text_reader ri, ra;
    attach_reader(&ri, fi.get(), fi_buffer, sizeof fi_buffer);
    attach_reader(&ra, fa.get(), fa_buffer, sizeof fa_buffer);

    point_set sets[2];
    if (read_set(&ri, sets[0])) read_set(&ri, sets[1]);

    double px, py, vx, vy;
    double* const answer[4]       = {&px, &py, &vx, &vy};
    const char* const ordinals[4] = {"1st", "2nd", "3rd", "4th"};
    for (int k = 0; k < 4; ++k) {
        read_status status = read_double(&ra, answer[k]);
        if (status == read_status::end) {
            std::fprintf(out, "0\nno competitor_%s value\n", ordinals[k]);
            return 0;
        }
        if (status == read_status::not_a_number || std::isnan(*answer[k])) {
            std::fprintf(out, "0\ncompetitor_%s value is not a number\n", ordinals[k]);
            return 0;
        }
    }

    std::fputs(judge(sets, px, py, vx, vy), out);
    return 0;
}
