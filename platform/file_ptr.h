#pragma once
#include <cstdio>
#include <memory>

// A file that is closed when its owner goes out of scope; null for a file
// that could not be opened. The result of the close is not looked at: these
// are files that are only read.
struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_ptr = std::unique_ptr<std::FILE, file_closer>;
