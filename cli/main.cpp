// The filetools executable: a command runs headless, no command opens the dialog. Whatever ran,
// standard output is closed and checked before the program ends, so that a report that did not
// reach its file (a full disk, a closed pipe) makes the command fail.
#include <clocale>
#include <csignal>
#include <new>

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
