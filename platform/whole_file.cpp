#include "whole_file.h"

#include <cerrno>
#include <new>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{

// Which file a name or an open file is, and what kind.
struct identity {
    bool known   = false;
    bool regular = false;
#ifdef _WIN32
    unsigned long volume = 0, high = 0, low = 0;
#else
    dev_t device = 0;
    ino_t inode  = 0;
#endif
};

bool same_file(const identity& a, const identity& b)
{
#ifdef _WIN32
    return a.known && b.known && a.volume == b.volume && a.high == b.high && a.low == b.low;
#else
    return a.known && b.known && a.device == b.device && a.inode == b.inode;
#endif
}

#ifdef _WIN32
// A UTF-8 path as UTF-16; a path that is not UTF-8 (the narrow argv) in the
// ANSI code page, as the narrow functions would take it.
std::wstring wide(const std::string& path)
{
    UINT page = CP_UTF8;
    int n     = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, path.c_str(), -1, nullptr, 0);
    if (n <= 0) {
        page = CP_ACP;
        n    = MultiByteToWideChar(page, 0, path.c_str(), -1, nullptr, 0);
    }
    if (n <= 0) return std::wstring();
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(page, 0, path.c_str(), -1, &w[0], n);
    w.resize(static_cast<std::size_t>(n - 1));
    return w;
}

identity of_handle(HANDLE h)
{
    identity id;
    BY_HANDLE_FILE_INFORMATION info;
    if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &info)) return id;
    id.known = true;
    id.regular =
        GetFileType(h) == FILE_TYPE_DISK && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    id.volume = info.dwVolumeSerialNumber;
    id.high   = info.nFileIndexHigh;
    id.low    = info.nFileIndexLow;
    return id;
}

// Opened without access to its contents: only its identity is asked for.
// A device (NUL, CON) has none; it is not a regular file either.
identity of_path(const char* path, bool* exists)
{
    const std::wstring w = wide(path);
    HANDLE h = CreateFileW(w.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    *exists  = h != INVALID_HANDLE_VALUE;
    if (!*exists) return identity();
    const identity id = of_handle(h);
    CloseHandle(h);
    return id;
}

identity of_file(std::FILE* f)
{
    return of_handle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f))));
}

std::FILE* open_direct(const std::string& path)
{
    return _wfopen(wide(path).c_str(), L"wb");
}

// A new file beside the destination, never one that exists.
std::FILE* open_temporary(whole_file* w)
{
    const std::size_t slash = w->destination.find_last_of("/\\");
    const std::string folder =
        slash == std::string::npos ? std::string() : w->destination.substr(0, slash + 1);
    const std::string base =
        slash == std::string::npos ? w->destination : w->destination.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        w->temporary = folder + "." + base + "." + std::to_string(GetCurrentProcessId()) + "." +
                       std::to_string(attempt) + ".tmp";
        const int fd = _wopen(wide(w->temporary).c_str(),
                              _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            std::FILE* f = _fdopen(fd, "wb");
            if (!f) {
                _close(fd);
                _wremove(wide(w->temporary).c_str());
            }
            return f;
        }
        if (errno != EEXIST) break;
    }
    return nullptr;
}

bool put_in_place(const whole_file& w)
{
    return MoveFileExW(wide(w.temporary).c_str(), wide(w.destination).c_str(),
                       MOVEFILE_REPLACE_EXISTING) != 0;
}

void remove_temporary(const whole_file& w)
{
    _wremove(wide(w.temporary).c_str());
}
#else
identity of_stat(const struct stat& st)
{
    identity id;
    id.known = true;
    id.regular = S_ISREG(st.st_mode);
    id.device = st.st_dev;
    id.inode = st.st_ino;
    return id;
}

// Through symbolic links: the file a write would reach.
identity of_path(const char* path, bool* exists)
{
    struct stat st;
    *exists = stat(path, &st) == 0;
    return *exists ? of_stat(st) : identity();
}

identity of_file(std::FILE* f)
{
    struct stat st;
    return fstat(fileno(f), &st) == 0 ? of_stat(st) : identity();
}

std::FILE* open_direct(const std::string& path)
{
    return std::fopen(path.c_str(), "wb");
}

// A new file beside the destination, with the mode a new file would get
// (or the old file's), so that the rename changes nothing but the contents.
std::FILE* open_temporary(whole_file* w)
{
    // A symbolic link is written through: the file beside its target
    // replaces the target, and the link stays.
    struct stat st;
    const bool replaces = stat(w->destination.c_str(), &st) == 0;
    if (replaces) {
        char* real = realpath(w->destination.c_str(), nullptr);
        if (!real) return nullptr;
        w->destination = real;
        std::free(real);
    }
    const std::size_t slash = w->destination.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : w->destination.substr(0, slash + 1);
    const std::string base =
        slash == std::string::npos ? w->destination : w->destination.substr(slash + 1);
    std::string name = folder + "." + base + ".XXXXXX";
    const int fd = mkstemp(&name[0]);
    if (fd < 0) return nullptr;
    w->temporary = name;
    mode_t mode = replaces ? st.st_mode & 07777 : 0;
    if (!replaces) {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    std::FILE* f = fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
    if (!f) {
        close(fd);
        unlink(name.c_str());
    }
    return f;
}

bool put_in_place(const whole_file& w)
{
    return std::rename(w.temporary.c_str(), w.destination.c_str()) == 0;
}

void remove_temporary(const whole_file& w)
{
    unlink(w.temporary.c_str());
}
#endif

} // namespace

bool whole_file_open(const char* path, const read_file* reads, std::size_t n, whole_file* out)
{
    out->f      = nullptr;
    out->status = whole_file_status::cannot_write;
    try {
        bool exists         = false;
        const identity here = of_path(path, &exists);
        for (std::size_t i = 0; i < n; ++i) {
            bool read_exists    = false;
            const identity read = reads[i].open   ? of_file(reads[i].open)
                                  : reads[i].path ? of_path(reads[i].path, &read_exists)
                                                  : identity();
            if (same_file(here, read)) {
                out->status = whole_file_status::same_as_read;
                return false;
            }
        }
        // Standard output or error named as a file (/dev/stderr onto a log):
        // the grader holds it open, so it is written where it is.
        std::FILE* standard = same_file(here, of_file(stdout))   ? stdout
                              : same_file(here, of_file(stderr)) ? stderr
                                                                 : nullptr;
        out->destination    = path;
        out->direct         = exists && (!here.regular || standard);
        out->borrowed       = standard != nullptr;
        if (standard)
            out->f = standard;
        else
            out->f = out->direct ? open_direct(out->destination) : open_temporary(out);
    } catch (const std::bad_alloc&) {
        out->f = nullptr;
    }
    return out->f != nullptr;
}

whole_file_status whole_file_close(whole_file* w)
{
    if (!w->f) return w->status;
    std::FILE* f = w->f;
    w->f         = nullptr;
    bool ok      = std::fflush(f) == 0 && !std::ferror(f);
    if (!w->borrowed) ok = std::fclose(f) == 0 && ok;
    if (!w->direct) {
        if (ok) ok = put_in_place(*w);
        if (!ok) remove_temporary(*w);
    }
    w->status = ok ? whole_file_status::written : whole_file_status::cannot_write;
    return w->status;
}

whole_file::~whole_file()
{
    if (!f || borrowed) return;
    std::fclose(f);
    if (!direct) remove_temporary(*this);
}
