// The command-line front end: `filetools COMMAND [options] FILES`. Without a command the dialog
// opens (on FILE for `filetools FILE`). Exit status: 0 when the command ran to its end, 1 when it
// was refused or failed, 2 for a usage error, 130 when Ctrl-C stopped it.
#pragma once

#include "framework/exitstatus.h"

namespace ft {

int RunFileTools(int argc, char** argv);

// Opens the dialog, with the file named by argv[1] in its input field where there is one;
// provided by the dialog's front end, or by a stand-in that prints the usage where the program is
// built without it.
int RunDialog(int argc, char** argv);

}  // namespace ft
