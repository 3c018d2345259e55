/* Times the start-to-exit wall time of several commands, interleaved so that
 * a drift in the machine's load touches every command alike.
 *
 * Usage: spawn ROUNDS COMMAND... with the commands separated by ";;".
 * Each round runs every command once, in an order shuffled afresh (a run
 * that follows one of the same program starts from warm caches and is faster,
 * so a fixed order would favour some commands), standard output on /dev/null.
 * Prints
 * one line per command: the median, the first and the third quartile, in
 * microseconds. The spawning process is small, so the floor it measures is
 * that of starting a process, not of the benchmark's own runtime. */
#define _POSIX_C_SOURCE 200809L
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static int by_value(const void* a, const void* b)
{
    double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static double now_us(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

int main(int argc, char* argv[])
{
    if (argc < 3) {
        fprintf(stderr, "usage: spawn ROUNDS COMMAND [;; COMMAND]...\n");
        return 2;
    }
    int rounds = atoi(argv[1]);
    char** commands[64];
    int count         = 0;
    commands[count++] = &argv[2];
    for (int i = 2; i < argc; ++i) {
        if (strcmp(argv[i], ";;") == 0) {
            argv[i] = NULL;
            if (count == 64) return 2;
            commands[count++] = &argv[i + 1];
        }
    }
    double* times = malloc(sizeof(double) * (size_t)rounds * (size_t)count);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    int order[64];
    for (int c = 0; c < count; ++c)
        order[c] = c;
    unsigned long long seed = 0x9E3779B97F4A7C15ull; /* fixed: the same orders every time */
    for (int r = 0; r < rounds; ++r) {
        for (int i = count - 1; i > 0; --i) { /* Fisher-Yates, xorshift64 */
            seed ^= seed << 13;
            seed ^= seed >> 7;
            seed ^= seed << 17;
            const int j = (int)(seed % (unsigned long long)(i + 1));
            const int t = order[i];
            order[i]    = order[j];
            order[j]    = t;
        }
        for (int k = 0; k < count; ++k) {
            const int c = order[k];
            pid_t pid;
            int status;
            double start = now_us();
            if (posix_spawn(&pid, commands[c][0], &actions, NULL, commands[c], environ) != 0) {
                perror(commands[c][0]);
                return 1;
            }
            waitpid(pid, &status, 0);
            times[(size_t)c * (size_t)rounds + (size_t)r] = now_us() - start;
        }
    }
    for (int c = 0; c < count; ++c) {
        double* t = times + (size_t)c * (size_t)rounds;
        qsort(t, (size_t)rounds, sizeof *t, by_value);
        printf("%.1f %.1f %.1f\n", t[rounds / 2], t[rounds / 4], t[3 * rounds / 4]);
    }
    free(times);
    return 0;
}
