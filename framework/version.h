// The program's version, from the project version in CMake (framework/version.cpp.in).
#pragma once

namespace ft {

// The project version, as `filetools --version`, the dialog and the manual page show it.
extern const char kVersion[];

}  // namespace ft
