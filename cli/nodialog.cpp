// Stand-in for the dialog in a build without it: prints the usage.
#include <cstdio>

#include "cli/commandline.h"

namespace ft {

int RunDialog(int argc, char** argv) {
    (void)argc;
    char help[] = "--help";
    char* args[] = {argv[0], help, nullptr};
    RunFileTools(2, args);
    return kExitUsage;
}

}  // namespace ft
