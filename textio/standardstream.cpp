#include "textio/standardstream.h"

#include <fcntl.h>
#include <unistd.h>

namespace ft {

namespace {

bool g_dashIsStandardStream = false;

}  // namespace

void UseDashForStandardStreams() { g_dashIsStandardStream = true; }

bool IsStandardStream(std::string_view name) { return g_dashIsStandardStream && name == kStandardStreamName; }

int DuplicateStandardInput() { return ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0); }

int DuplicateStandardOutput() { return ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0); }

}  // namespace ft
