/*
 * Recognises names that mean a standard stream, the dash only once a process-wide switch is on,
 * and duplicates the stream descriptors.
 */
#include "textio/standardstream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace ft {

namespace {

bool g_dashIsStandardStream = false;

}  // namespace

void UseDashForStandardStreams() { g_dashIsStandardStream = true; }

bool IsStandardStream(std::string_view name) { return g_dashIsStandardStream && name == kStandardStreamName; }

bool IsStandardOutput(std::string_view name) {
    if (IsStandardStream(name)) return true;
    struct stat out {};
    // Only a pipe or socket goes on to the comparison: with output redirected to a regular file,
    // that file's own name gives false.
    if (::fstat(STDOUT_FILENO, &out) != 0 || !(S_ISFIFO(out.st_mode) || S_ISSOCK(out.st_mode))) return false;
    struct stat named {};
    return !name.empty() && ::stat(std::string(name).c_str(), &named) == 0 && named.st_dev == out.st_dev &&
           named.st_ino == out.st_ino;
}

int DuplicateStandardInput() { return ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0); }

int DuplicateStandardOutput() { return ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0); }

}  // namespace ft
