// The copy of an input that cannot be read twice (standard input, a pipe, a device), made so that
// a command knows the encoding of the whole input before it handles its first line: the input is
// read once into a temporary file and checked as UTF-8 on the way, and the command reads the copy.
#pragma once

#include <string>

#include "textio/encoding.h"
#include "textio/inputfile.h"

namespace ft {

// What the reading of one input found.
struct InputScan {
    EncodingScan scan;
    int error = 0;  // the system's error number of a read (or a write of the copy) that failed
};

// True for a regular file named by its own name: a second opening reads it from its start and
// leaves the command's own opening untouched ("-" shares its read position with standard input).
bool CanReadTwice(const std::string& name);

// Reads `from` to its end, checking it, and writes every byte to `copyFd` (which stays open).
InputScan CopyCheckingEncoding(InputFile& from, int copyFd);

// Reads what is left of `in` into a temporary file in the folder for temporary files, checking it,
// and opens `in` again on that copy, at its start. The copy's name is gone once it is open (and on
// every way out), so nothing is left behind. A failed read, write or opening puts its error in
// the result, and `in` is then of no further use; a stop request ends the read (EINTR).
InputScan ReadThroughCopy(InputFile& in);

// DecideEncoding for input `name`, which `in` has open and has not read from yet: an input that
// cannot be read twice is read through a copy first (above), so that `in` then reads the copy.
EncodingDecision DecideOpenedEncoding(const std::string& name, InputFile& in, EncodingChoice choice);

}  // namespace ft
