#include "utf8_file.h"

#include <cerrno>
#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace
{

#ifdef _WIN32
// The longest path Windows takes, with its NUL.
wchar_t wide_path[32768];
wchar_t wide_mode[8];

// path as UTF-16 in buffer, or false when it is not valid UTF-8 or too long.
bool to_wide(const char* text, wchar_t* buffer, int size)
{
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, buffer, size) > 0;
}
#endif

} // namespace

std::FILE* fopen_utf8(const char* path, const char* mode)
{
#ifdef _WIN32
    if (to_wide(path, wide_path, 32768) && to_wide(mode, wide_mode, 8))
        return _wfopen(wide_path, wide_mode);
#endif
    return std::fopen(path, mode);
}

bool is_directory_utf8(const char* path)
{
#ifdef _WIN32
    if (to_wide(path, wide_path, 32768)) {
        struct _stat64 st;
        return _wstat64(wide_path, &st) == 0 && (st.st_mode & S_IFMT) == S_IFDIR;
    }
#endif
    struct stat st;
    return stat(path, &st) == 0 && (st.st_mode & S_IFMT) == S_IFDIR;
}

bool is_regular_file_utf8(const char* path)
{
#ifdef _WIN32
    if (to_wide(path, wide_path, 32768)) {
        struct _stat64 st;
        return _wstat64(wide_path, &st) == 0 && (st.st_mode & S_IFMT) == S_IFREG;
    }
#endif
    struct stat st;
    return stat(path, &st) == 0 && (st.st_mode & S_IFMT) == S_IFREG;
}

bool is_directory(std::FILE* f)
{
    struct stat st;
    return fstat(fileno(f), &st) != 0 || (st.st_mode & S_IFMT) == S_IFDIR;
}

std::FILE* open_for_reading(const char* path, open_fault* fault)
{
    errno        = 0;
    std::FILE* f = fopen_utf8(path, "rb");
    if (f && is_directory(f)) {
        std::fclose(f);
        *fault = open_fault::directory;
        return nullptr;
    }
    if (f) return f;
    const int err = errno;
    // Windows refuses to open a directory (EACCES); its status tells it apart.
    if (err == EISDIR || is_directory_utf8(path))
        *fault = open_fault::directory;
    else if (err == ENOENT || err == ENOTDIR)
        *fault = open_fault::absent;
    else
        *fault = open_fault::failed;
    return nullptr;
}
