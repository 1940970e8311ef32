// The filetools executable: a command runs headless, no command opens the dialog. Whatever ran,
// standard output is closed and checked before the program ends, so that a report that did not
// reach its file (a full disk, a closed pipe) makes the command fail.
#include <clocale>

#include "cli/commandline.h"
#include "cli/consoleoperations.h"

int main(int argc, char** argv) {
    // Only the system's messages (the reason a file cannot be opened) follow the user's
    // language; bytes are never classified or compared by locale.
    std::setlocale(LC_MESSAGES, "");
    return ft::CloseStandardStreams(ft::RunFileTools(argc, argv));
}
