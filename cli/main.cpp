// The filetools executable: a command runs headless, no command opens the dialog.
#include "cli/commandline.h"

int main(int argc, char** argv) { return ft::RunFileTools(argc, argv); }
