#!/usr/bin/env python3
"""A small FUSE file system that fails on demand, for tests/faults.table.

Usage: failing_fs.py MOUNTPOINT [FILE=CONTENT...]

Mounts in the foreground until unmounted. Each folder fails in one way, and
each holds the files given on the command line (CONTENT as bytes, with
Python's escapes):

  nostat/  the files open, but once one is open the system cannot say what
           it is: fstat (getattr) fails with EIO
  eio/     the files read their first half, then every read fails with EIO
  closing/ writable: the files written there fail when they are closed
           (flush fails with EIO), as a network file system does
  slow/    writable: each write takes two seconds, so that a run can be
           stopped while it writes

Every file is in memory, and every read and write goes to the file system
(direct_io, no cache), so that each system call meets its fault.
"""

import errno
import stat
import sys
import threading
import time

try:
    import fusepy
except ImportError:  # Debian's python3-fusepy installs for Debian's interpreter
    sys.path.append("/usr/lib/python3/dist-packages")
    import fusepy

FOLDERS = ("nostat", "eio", "closing", "slow")
WRITABLE = ("closing", "slow")


class FailingFs(fusepy.Operations):
    def __init__(self, files):
        self.mutex = threading.Lock()
        self.files = {}  # "/folder/name" -> bytearray
        self.open_count = {}
        for folder in ("nostat", "eio"):
            for name, content in files.items():
                self.files[f"/{folder}/{name}"] = bytearray(content)
        self.now = time.time()

    def folder(self, path):
        parts = path.split("/")
        return parts[1] if len(parts) > 1 else ""

    def getattr(self, path, fh=None):
        base = {"st_uid": 0, "st_gid": 0, "st_atime": self.now, "st_mtime": self.now,
                "st_ctime": self.now}
        if path == "/" or path[1:] in FOLDERS:
            return dict(base, st_mode=stat.S_IFDIR | 0o777, st_nlink=2)
        with self.mutex:
            if path not in self.files:
                raise fusepy.FuseOSError(errno.ENOENT)
            if self.folder(path) == "nostat" and self.open_count.get(path, 0) > 0:
                raise fusepy.FuseOSError(errno.EIO)
            return dict(base, st_mode=stat.S_IFREG | 0o666, st_nlink=1,
                        st_size=len(self.files[path]))

    def readdir(self, path, fh):
        with self.mutex:
            names = [p.rsplit("/", 1)[1] for p in self.files if p.startswith(path + "/")]
        return [".", ".."] + (list(FOLDERS) if path == "/" else names)

    def open(self, path, flags):
        with self.mutex:
            if path not in self.files:
                raise fusepy.FuseOSError(errno.ENOENT)
            if flags & 3 != 0 and self.folder(path) not in WRITABLE:
                raise fusepy.FuseOSError(errno.EROFS)
            self.open_count[path] = self.open_count.get(path, 0) + 1
        return 0

    def create(self, path, mode, fi=None):
        if self.folder(path) not in WRITABLE:
            raise fusepy.FuseOSError(errno.EROFS)
        with self.mutex:
            self.files[path] = bytearray()
            self.open_count[path] = self.open_count.get(path, 0) + 1
        return 0

    def release(self, path, fh):
        with self.mutex:
            self.open_count[path] = self.open_count.get(path, 1) - 1
        return 0

    def read(self, path, size, offset, fh):
        with self.mutex:
            data = self.files[path]
            if self.folder(path) == "eio":
                half = len(data) // 2
                if offset >= half:
                    raise fusepy.FuseOSError(errno.EIO)
                return bytes(data[offset:min(offset + size, half)])
            return bytes(data[offset:offset + size])

    def write(self, path, data, offset, fh):
        if self.folder(path) == "slow":
            time.sleep(2)
        with self.mutex:
            content = self.files[path]
            content[offset:offset + len(data)] = data
        return len(data)

    def truncate(self, path, length, fh=None):
        with self.mutex:
            del self.files[path][length:]
        return 0

    def flush(self, path, fh):
        if self.folder(path) == "closing":
            raise fusepy.FuseOSError(errno.EIO)
        return 0

    def unlink(self, path):
        with self.mutex:
            self.files.pop(path, None)
        return 0

    def rename(self, old, new):
        with self.mutex:
            self.files[new] = self.files.pop(old)
        return 0

    def chmod(self, path, mode):
        return 0

    def chown(self, path, uid, gid):
        return 0

    def utimens(self, path, times=None):
        return 0


def main():
    mountpoint = sys.argv[1]
    files = {}
    for item in sys.argv[2:]:
        name, content = item.split("=", 1)
        files[name] = content.encode("latin-1").decode("unicode_escape").encode("latin-1")
    fusepy.FUSE(FailingFs(files), mountpoint, foreground=True, direct_io=True,
                attr_timeout=0, entry_timeout=0, negative_timeout=0)


if __name__ == "__main__":
    main()
