// The usual alternative, for comparison only: a halfcut checker as contest
// graders often write one, with iostream, long double and dynamic linking.
// It reads the numbers as long double rather than binary64, so it judges
// 2 457.8 -527.8 0 -100 0 against 427 -497 -0.7 0.7 otherwise than halfcut.
#include <fstream>
#include <iostream>

int main(int argc, char* argv[])
{
    if (argc != 3) return std::cout << "usage: typical_checker input answer", 0;
    std::ifstream in(argv[1]), ans(argv[2]);
    long double px, py, vx, vy;
    if (!in) return std::cout << "0\nCannot open input.\n", 0;
    if (!(ans >> px >> py >> vx >> vy)) return std::cout << "0\nNo answer.\n", 0;
    if ((vx == 0 && vy == 0) || vx < -1 || vx > 1 || vy < -1 || vy > 1 || px < -1000 || px > 1000 ||
        py < -1000 || py > 1000)
        return std::cout << "0\nIncorrect\n", 0;
    long long side[2][2] = {};
    for (int j = 0; j < 2; ++j) {
        int n = 0;
        in >> n;
        for (long double x = 0, y = 0; n-- > 0 && in >> x >> y;) {
            const long double s = vx * (y - py) - vy * (x - px);
            if (s == 0) return std::cout << "0\nLine goes through a point\n", 0;
            ++side[j][s > 0 ? 0 : 1];
        }
    }
    const bool even = side[0][0] == side[0][1] && side[1][0] == side[1][1];
    std::cout << (even ? "10\nCorrect solution.\n" : "0\nIncorrect\n");
}
