#include "support.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

namespace fuzz
{

namespace
{

std::string make_scratch()
{
    std::string path = (std::filesystem::temp_directory_path() / "checkers-fuzz-XXXXXX").string();
    if (mkdtemp(path.data()) == nullptr) fail("cannot make the scratch folder");
    // Left over only when the process dies on a finding.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(scratch(), ignored);
    });
    return path;
}

} // namespace

const std::string& scratch()
{
    // Never destroyed: the exit handler that removes the folder runs after
    // the destructors of statics made later than it was registered.
    static const std::string& path = *new std::string(make_scratch());
    return path;
}

std::string place(const char* name, file_kind kind, const std::string& bytes)
{
    // What each name was made into last; it is remade only when the kind
    // changes, which keeps the common run (two files rewritten) cheap.
    static std::map<std::string, file_kind> made;
    const std::string path = scratch() + "/" + name;
    auto last              = made.find(path);
    if (last == made.end() || last->second != kind) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        if (kind == file_kind::directory && !std::filesystem::create_directory(path, ignored))
            fail("cannot make a folder");
        made[path] = kind;
    }
    if (kind == file_kind::bytes) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) fail("cannot make a file");
        bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        if (std::fclose(f) != 0 || !ok) fail("cannot write a file");
    }
    return path;
}

namespace
{

std::FILE* output_stream()
{
    static std::FILE* const out = std::tmpfile();
    if (out == nullptr) fail("cannot make the output file");
    return out;
}

} // namespace

std::FILE* begin_output()
{
    std::FILE* out = output_stream();
    std::rewind(out);
    return out;
}

std::string capture()
{
    std::FILE* out = output_stream();
    std::fflush(out);
    long size = std::ftell(out);
    if (size < 0) fail("cannot tell the output's size");
    std::string text(static_cast<std::size_t>(size), '\0');
    std::rewind(out);
    if (std::fread(text.data(), 1, text.size(), out) != text.size())
        fail("cannot read the output back");
    return text;
}

} // namespace fuzz
