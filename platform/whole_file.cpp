#include "whole_file.h"

#include <cerrno>
#include <new>

#ifdef _WIN32
#include "wide_path.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <csignal>
#include <cstdlib>
#include <cstring>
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
std::wstring wide_name(const std::string& path)
{
    const int n = wide_path(path.c_str(), nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    wide_path(path.c_str(), &w[0], n);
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
// A device (NUL, CON) has none; it is not a regular file either. Windows
// gives no identity for several kinds of file (devices, and under wine an
// inherited handle), so a missing one is no failure: *unknown stays false.
identity of_path(const char* path, bool* exists, bool* unknown)
{
    *unknown             = false;
    const std::wstring w = wide_name(path);
    HANDLE h = CreateFileW(w.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    *exists  = h != INVALID_HANDLE_VALUE;
    if (!*exists) return identity();
    const identity id = of_handle(h);
    CloseHandle(h);
    return id;
}

identity of_file(std::FILE* f, bool* unknown)
{
    *unknown = false; // see of_path
    return of_handle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f))));
}

// The destination itself: existing, truncated; new, created and no other.
std::FILE* open_in_place(whole_file* w, bool exists, bool /*grader*/)
{
    const std::wstring name = wide_name(w->destination);
    const int fd            = exists ? _wopen(name.c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY)
                                     : _wopen(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                                              _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    w->created   = !exists;
    std::FILE* f = _fdopen(fd, "wb");
    if (!f) {
        _close(fd);
        if (w->created) _wremove(name.c_str());
        w->created = false;
    }
    return f;
}

// A new file beside the destination, never one that exists; *impossible
// when no file can be made in that folder.
std::FILE* open_temporary(whole_file* w, bool /*exists*/, bool* impossible)
{
    const std::size_t slash = w->destination.find_last_of("/\\");
    const std::string folder =
        slash == std::string::npos ? std::string() : w->destination.substr(0, slash + 1);
    const std::string base =
        slash == std::string::npos ? w->destination : w->destination.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        w->temporary = folder + "." + base + "." + std::to_string(GetCurrentProcessId()) + "." +
                       std::to_string(attempt) + ".tmp";
        const int fd = _wopen(wide_name(w->temporary).c_str(),
                              _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            std::FILE* f = _fdopen(fd, "wb");
            if (!f) {
                _close(fd);
                _wremove(wide_name(w->temporary).c_str());
                w->temporary.clear();
            }
            return f;
        }
        if (errno != EEXIST) break;
    }
    *impossible = errno == EACCES || errno == EROFS;
    w->temporary.clear();
    return nullptr;
}

bool put_in_place(const whole_file& w)
{
    return MoveFileExW(wide_name(w.temporary).c_str(), wide_name(w.destination).c_str(),
                       MOVEFILE_REPLACE_EXISTING) != 0;
}

void remove_file(const std::string& path)
{
    _wremove(wide_name(path).c_str());
}

void forget_temporary() {}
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

// Through symbolic links: the file a write would reach. A name whose status
// the system cannot give (an I/O error, no permission to search its folder)
// may still name a file: *unknown.
identity of_path(const char* path, bool* exists, bool* unknown)
{
    struct stat st;
    *exists = stat(path, &st) == 0;
    *unknown = !*exists && errno != ENOENT && errno != ENOTDIR;
    return *exists ? of_stat(st) : identity();
}

identity of_file(std::FILE* f, bool* unknown)
{
    struct stat st;
    *unknown = fstat(fileno(f), &st) != 0;
    return *unknown ? identity() : of_stat(st);
}

// The destination itself: existing, truncated; new, created and no other. A
// grader's FIFO is opened without waiting, so that one with no reader fails
// at once; the writes then wait as usual.
std::FILE* open_in_place(whole_file* w, bool exists, bool grader)
{
    const char* name = w->destination.c_str();
    const int wait = grader ? O_NONBLOCK : 0;
    const int fd = exists ? open(name, O_WRONLY | O_TRUNC | wait)
                          : open(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) return nullptr;
    w->created = !exists;
    const int fl = fcntl(fd, F_GETFL);
    std::FILE* f =
        fl != -1 && fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) == 0 ? fdopen(fd, "wb") : nullptr;
    if (!f) {
        close(fd);
        if (w->created) unlink(name);
        w->created = false;
    }
    return f;
}

// The temporary file that a signal must not leave behind, and whether there
// is one: the handler reads only these.
char temporary_path[4096];
volatile std::sig_atomic_t temporary_pending = 0;

constexpr int ending_signals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void remove_temporary_and_die(int signal)
{
    if (temporary_pending) unlink(temporary_path);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Makes SIGTERM, SIGINT and SIGHUP remove the temporary file, while there is
// one, before they end the run as they would have. A signal that the process
// ignores or handles otherwise is left as it is.
void handle_ending_signals()
{
    for (const int s : ending_signals) {
        struct sigaction old;
        if (sigaction(s, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
        struct sigaction now;
        std::memset(&now, 0, sizeof now);
        now.sa_handler = remove_temporary_and_die;
        sigemptyset(&now.sa_mask);
        sigaction(s, &now, nullptr);
    }
}

// Makes a temporary file from the template name, with the ending signals held
// back until the handler knows its name, so that none comes in between.
int make_temporary(std::string* name)
{
    if (name->size() >= sizeof temporary_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    handle_ending_signals();
    sigset_t ending, old;
    sigemptyset(&ending);
    for (const int s : ending_signals)
        sigaddset(&ending, s);
    sigprocmask(SIG_BLOCK, &ending, &old);
    const int fd = mkstemp(&(*name)[0]);
    const int err = errno;
    if (fd >= 0) {
        std::memcpy(temporary_path, name->c_str(), name->size() + 1);
        temporary_pending = 1;
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    errno = err;
    return fd;
}

void forget_temporary()
{
    temporary_pending = 0;
}

// A new file beside the destination, with the mode a new file would get
// (or the old file's), so that the rename changes nothing but the contents.
// *impossible when no file can be made in that folder.
std::FILE* open_temporary(whole_file* w, bool exists, bool* impossible)
{
    // A symbolic link is written through: the file beside its target
    // replaces the target, and the link stays.
    struct stat st;
    if (exists) {
        if (stat(w->destination.c_str(), &st) != 0) return nullptr;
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
    const int fd = make_temporary(&name);
    if (fd < 0) {
        *impossible = errno == EACCES || errno == EPERM || errno == EROFS;
        return nullptr;
    }
    w->temporary = name;
    mode_t mode = exists ? st.st_mode & 07777 : 0;
    if (!exists) {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    std::FILE* f = fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
    if (!f) {
        close(fd);
        unlink(name.c_str());
        forget_temporary();
        w->temporary.clear();
    }
    return f;
}

// Copies the written temporary file into the destination, in place: for a
// destination that no rename can replace.
bool copy_in_place(const whole_file& w)
{
    const int from = open(w.temporary.c_str(), O_RDONLY);
    const int to = from < 0 ? -1 : open(w.destination.c_str(), O_WRONLY | O_TRUNC);
    bool ok = to >= 0;
    static char block[16384];
    for (ssize_t n; ok && (n = read(from, block, sizeof block)) != 0;) {
        ok = n > 0;
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t put = write(to, block + done, static_cast<std::size_t>(n - done));
            ok = put > 0;
            done += put;
        }
    }
    if (to >= 0) ok = close(to) == 0 && ok;
    if (from >= 0) close(from);
    return ok;
}

// A file that is a mount point of its own (a file bound into a sandbox),
// or one bound in from another file system, cannot be renamed over: it is
// written in place instead, and the temporary file goes.
bool put_in_place(const whole_file& w)
{
    if (std::rename(w.temporary.c_str(), w.destination.c_str()) == 0) return true;
    return (errno == EBUSY || errno == EXDEV) && copy_in_place(w) &&
           unlink(w.temporary.c_str()) == 0;
}

void remove_file(const std::string& path)
{
    unlink(path.c_str());
}
#endif

// What was made for the writing, removed after a failure.
void abandon(whole_file* w)
{
    if (!w->temporary.empty()) {
        remove_file(w->temporary);
        forget_temporary();
        w->temporary.clear();
    }
    if (w->created) remove_file(w->destination);
    w->created = false;
}

} // namespace

bool whole_file_allowed(const char* path, const read_file* reads, std::size_t n,
                        whole_file_status* why)
{
    bool exists = false, unknown = false;
    const identity here = of_path(path, &exists, &unknown);
    *why                = whole_file_status::cannot_write;
    if (unknown) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const identity read = reads[i].open   ? of_file(reads[i].open, &unknown)
                              : reads[i].path ? of_path(reads[i].path, &exists, &unknown)
                                              : identity();
        if (unknown) return false; // it cannot be told apart
        if (same_file(here, read)) {
            *why = whole_file_status::same_as_read;
            return false;
        }
    }
    return true;
}

bool whole_file_open(const char* path, whole_file_owner owner, const read_file* reads,
                     std::size_t n, whole_file* out)
{
    out->f      = nullptr;
    out->status = whole_file_status::cannot_write;
    try {
        if (!whole_file_allowed(path, reads, n, &out->status)) return false;
        out->status = whole_file_status::cannot_write;
        bool exists = false, unknown = false;
        const identity here = of_path(path, &exists, &unknown);
        // Standard output or error named as a file (/dev/stderr onto a log):
        // the grader holds it open, so it is written where it is.
        std::FILE* standard = same_file(here, of_file(stdout, &unknown))   ? stdout
                              : same_file(here, of_file(stderr, &unknown)) ? stderr
                                                                           : nullptr;
        out->destination    = path;
        out->borrowed       = standard != nullptr;
        if (standard) {
            out->f = standard;
        } else if (owner == whole_file_owner::grader || (exists && !here.regular)) {
            out->f = open_in_place(out, exists, owner == whole_file_owner::grader);
        } else {
            bool impossible = false;
            out->f          = open_temporary(out, exists, &impossible);
            if (!out->f && impossible && exists) out->f = open_in_place(out, exists, false);
        }
    } catch (const std::bad_alloc&) {
        if (out->f && !out->borrowed) std::fclose(out->f);
        out->f = nullptr;
        abandon(out);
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
    if (ok && !w->temporary.empty()) {
        ok = put_in_place(*w);
        if (ok) {
            forget_temporary();
            w->temporary.clear();
        }
    }
    if (!ok) abandon(w);
    w->created = false;
    w->status  = ok ? whole_file_status::written : whole_file_status::cannot_write;
    return w->status;
}

whole_file::~whole_file()
{
    if (!f) return;
    if (!borrowed) std::fclose(f);
    abandon(this);
}
