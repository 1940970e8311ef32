// The built filetools executable, for the tests that run it as a user would. FILETOOLS_EXE is
// the executable's path, which the test target defines.
#pragma once

#include <string>

#include "support/tempdir.h"

namespace ft::test {

// The executable's path, quoted for the shell.
inline std::string Exe() { return ShellQuote(FILETOOLS_EXE); }

}  // namespace ft::test
