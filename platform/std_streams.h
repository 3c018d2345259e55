#pragma once

// Which standard streams were closed when the process started.
struct closed_streams {
    bool input  = false;
    bool output = false;
    bool error  = false;
};

// Makes the standard streams safe to use before anything else is opened.
//
// A descriptor (on Windows, a C runtime file number) among 0, 1 and 2 that
// is closed at start would be handed to the next file opened: a checker
// would then read its input file as standard input, or write its verdict
// into it. Each closed one gets the null device in its place, and the
// result says which were closed, for a protocol that reads standard input.
// SIGPIPE and SIGXFSZ are ignored, so that writing into a closed pipe, or
// past the file-size limit a grader sets (RLIMIT_FSIZE), is a write error
// that the program checks (EPIPE, EFBIG), not its death. Call first in main.
// Does not allocate.
closed_streams guard_standard_streams();
