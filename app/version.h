// The program's version and the names it shows for itself.
#pragma once

#include "framework/version.h"

namespace ft {

// The project version (framework/version.h), for Qt.
constexpr const char* kApplicationVersion = kVersion;

// The caption of the framework's own message boxes (the validation messages).
constexpr char kApplicationTitle[] = "filetools";

// The window title.
constexpr char kDialogCaption[] = "Bestanden sorteren, splitsen, samenvoegen";

// The version label in the dialog's lower right corner; it wraps over several lines.
constexpr char kVersionLabel[] = "Versie 1.0i\n\nAuteurs: het team van filetools";

}  // namespace ft
