#include "std_streams.h"

#include <fcntl.h>

#ifdef _WIN32
#include <cstdio>
#include <io.h>
#else
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace
{

// Whether the descriptor is open; a closed one gets the null device.
bool reopen_if_closed(int fd)
{
#ifdef _WIN32
    // The C runtime marks a number whose handle was missing at start as free.
    if (_get_osfhandle(fd) != -1 && _get_osfhandle(fd) != -2) return false;
    const int null = _open("NUL", fd == 0 ? _O_RDONLY | _O_BINARY : _O_WRONLY | _O_BINARY);
    if (null >= 0 && null != fd) {
        _dup2(null, fd);
        _close(null);
    }
    // msvcrt also gives the stream of a missing handle the number -2, and
    // never looks at the descriptor again: the stream itself must be pointed
    // at the null device, or every write to it fails.
    std::FILE* const stream = fd == 0 ? stdin : fd == 1 ? stdout : stderr;
    if (_fileno(stream) < 0) {
#ifdef _UCRT
        std::freopen("NUL", fd == 0 ? "rb" : "wb", stream);
#else
        stream->_file = fd;
#endif
    }
    return true;
#else
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) return false;
    // open gives the lowest free descriptor: this one, as the lower ones are open.
    const int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
        dup2(null, fd);
        close(null);
    }
    return true;
#endif
}

} // namespace

closed_streams guard_standard_streams()
{
    closed_streams c;
    c.input  = reopen_if_closed(0);
    c.output = reopen_if_closed(1);
    c.error  = reopen_if_closed(2);
#ifndef _WIN32
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    return c;
}
