// The filetools executable: a command runs headless, no command opens the dialog. Whatever ran,
// standard output is closed and checked before the program ends, so that a report that did not
// reach its file (a full disk, a closed pipe) makes the command fail.
#include <clocale>
#include <csignal>
#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "cli/commandline.h"
#include "cli/consoleoperations.h"

int main(int argc, char** argv) {
    // Only the system's messages (the reason a file cannot be opened) follow the user's
    // language; bytes are never classified or compared by locale.
    std::setlocale(LC_MESSAGES, "");
    // Beyond the file-size limit (ulimit -f) a write then fails with EFBIG, like a write to a
    // full disk: the command says so and replaces nothing, instead of being killed half-way.
    // The dialog is started from here too.
    std::signal(SIGXFSZ, SIG_IGN);
#if defined(__GLIBC__)
    // Blocks of up to 4 MB come from the heap, not each from a mapping of its own: a merge holds
    // a few dozen blocks of a few hundred KB, and handing each mapping back to the system makes
    // every core flush its address cache, a fifth of a millisecond apiece on a virtual machine
    // (several per cent of a merge of 200 MB). Larger blocks (the sort's) are still mapped, and
    // the heap gives memory back once 16 MB lie free at its end.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 16 << 20);
#endif
    int status = ft::kExitFailed;
    try {
        status = ft::RunFileTools(argc, argv);
    } catch (const std::bad_alloc&) {
        // Every command ends its own shortage of memory as "Onvoldoende geheugen"; this catches
        // what is left (the parsing of the arguments, a command's set-up), with the same text.
        ft::WriteToConsole(stderr, std::string(ft::kOutOfMemoryCaption) + ": " + ft::kOutOfMemoryText + "\n");
    }
    return ft::CloseStandardStreams(status);
}
