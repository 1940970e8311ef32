// The file name "-": on the command line it means standard input where a file is read and
// standard output where one is written, as with the tools filetools stands beside. Only the
// command line turns this on; in the dialog a file named "-" is a file like any other.
#pragma once

#include <string_view>

namespace ft {

inline constexpr std::string_view kStandardStreamName = "-";

// Makes "-" stand for the standard streams from now on, for the rest of the process.
void UseDashForStandardStreams();

bool IsStandardStream(std::string_view name);

// Whether a file written under `name` goes to standard output: "-" (as above), or another name of
// the pipe that standard output is (/dev/stdout, /proc/self/fd/1, the FIFO it was sent into).
bool IsStandardOutput(std::string_view name);

// A descriptor of its own (close-on-exec) for standard input or output, so that closing it
// leaves the process's stream open. -1 with errno set when it cannot be had.
int DuplicateStandardInput();
int DuplicateStandardOutput();

}  // namespace ft
