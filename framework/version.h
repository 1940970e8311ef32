// The program's version, from the project version in CMake (framework/version.cpp.in).
#pragma once

namespace ft {

// "1.0.0.1": what `filetools --version`, the dialog and the manual page show.
extern const char kVersion[];

}  // namespace ft
