// The filetools executable: a command runs headless, no command opens the dialog.
#include <clocale>

#include "cli/commandline.h"

int main(int argc, char** argv) {
    // Only the system's messages (the reason a file cannot be opened) follow the user's
    // language; bytes are never classified or compared by locale.
    std::setlocale(LC_MESSAGES, "");
    return ft::RunFileTools(argc, argv);
}
