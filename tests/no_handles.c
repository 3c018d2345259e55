/* Starts a program with no standard handles at all, as a service or a
 * grader's sandbox may start it: no input, output or error, not even the
 * null device. Exits with the program's status, or 125 when it cannot be
 * started.
 *
 * Usage: no_handles PROGRAM [ARGS...] */
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>
/* shellapi.h needs windows.h before it. */
#include <shellapi.h>

/* Appends arg to line, quoted as CommandLineToArgvW reads it back. */
static void append_quoted(wchar_t* line, const wchar_t* arg)
{
    wcscat(line, L"\"");
    for (const wchar_t* c = arg; *c; ++c) {
        size_t backslashes = 0;
        while (c[backslashes] == L'\\')
            ++backslashes;
        const int before_quote = c[backslashes] == L'"' || c[backslashes] == L'\0';
        for (size_t k = 0; k < (before_quote ? 2 * backslashes : backslashes); ++k)
            wcscat(line, L"\\");
        c += backslashes;
        if (*c == L'\0') break;
        if (*c == L'"') wcscat(line, L"\\");
        wcsncat(line, c, 1);
    }
    wcscat(line, L"\"");
}

int main(void)
{
    int argc       = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) {
        fputs("usage: no_handles PROGRAM [ARGS...]\n", stderr);
        return 125;
    }
    size_t size = 1;
    for (int i = 1; i < argc; ++i)
        size += 3 * wcslen(argv[i]) + 4;
    wchar_t* line = calloc(size, sizeof *line);
    if (!line) return 125;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) wcscat(line, L" ");
        append_quoted(line, argv[i]);
    }

    STARTUPINFOW start;
    ZeroMemory(&start, sizeof start);
    start.cb         = sizeof start;
    start.dwFlags    = STARTF_USESTDHANDLES;
    start.hStdInput  = NULL;
    start.hStdOutput = NULL;
    start.hStdError  = NULL;
    PROCESS_INFORMATION child;
    if (!CreateProcessW(NULL, line, NULL, NULL, TRUE, 0, NULL, NULL, &start, &child)) {
        fprintf(stderr, "no_handles: cannot start the program (error %lu)\n", GetLastError());
        return 125;
    }
    DWORD status = 125;
    WaitForSingleObject(child.hProcess, INFINITE);
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
    return (int)status;
}
