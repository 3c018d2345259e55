#include "protocols.h"
#include "std_streams.h"
#include "utf8_args.h"

// One main for every checker and protocol: the build names them,
// CHECKER (check_rowmatch, check_halfcut) and PROTOCOL (testlib_run,
// kattis_run, cms_run).
int main(int argc, char* argv[])
{
    const closed_streams closed = guard_standard_streams();
    return PROTOCOL(CHECKER, argc, argv, utf8_arguments(argc, argv), closed.input);
}
