#include "utf8_file.h"

#include <cerrno>
#include <sys/stat.h>

#ifdef _WIN32
#include "wide_path.h"
#endif

namespace
{

#ifdef _WIN32
// The longest path Windows takes, with its NUL.
wchar_t wide_buffer[32768];

const wchar_t* wide(const char* path)
{
    return wide_path(path, wide_buffer, 32768) > 0 ? wide_buffer : nullptr;
}

// The file type bits of what path names, or 0 when it has no status.
unsigned type_of(const char* path)
{
    struct _stat64 st;
    const wchar_t* w = wide(path);
    return w && _wstat64(w, &st) == 0 ? st.st_mode & S_IFMT : 0;
}
#else
unsigned type_of(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 ? st.st_mode & S_IFMT : 0;
}
#endif

} // namespace

std::FILE* fopen_utf8(const char* path, const char* mode)
{
#ifdef _WIN32
    wchar_t wide_mode[8];
    const wchar_t* w = wide(path);
    if (!w || wide_path(mode, wide_mode, 8) == 0) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    return _wfopen(w, wide_mode);
#else
    return std::fopen(path, mode);
#endif
}

bool is_directory_utf8(const char* path)
{
    return type_of(path) == S_IFDIR;
}

bool is_regular_file_utf8(const char* path)
{
    return type_of(path) == S_IFREG;
}

file_fault status_fault(std::FILE* f)
{
#ifdef _WIN32
    struct _stat64 st;
    if (_fstat64(_fileno(f), &st) != 0) return file_fault::no_status;
#else
    struct stat st;
    if (fstat(fileno(f), &st) != 0) return file_fault::no_status;
#endif
    return (st.st_mode & S_IFMT) == S_IFDIR ? file_fault::directory : file_fault::none;
}

std::FILE* open_for_reading(const char* path, file_fault* fault)
{
    errno        = 0;
    std::FILE* f = fopen_utf8(path, "rb");
    if (f) {
        *fault = status_fault(f);
        if (*fault == file_fault::none) return f;
        std::fclose(f);
        return nullptr;
    }
    const int err = errno;
    // Windows refuses to open a directory (EACCES); its status tells it apart.
    if (err == EISDIR || is_directory_utf8(path))
        *fault = file_fault::directory;
    else if (err == ENOENT || err == ENOTDIR)
        *fault = file_fault::absent;
    else
        *fault = file_fault::cannot_open;
    return nullptr;
}
