// The program's exit status, the same for a command and for the window: 0 when the command ran
// to its end, 1 when it was refused or failed, 2 for a usage error, 130 when Ctrl-C stopped it.
#pragma once

namespace ft {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;  // stopped by Ctrl-C, as the shell reports a program that SIGINT ended

// What `filetools` says, with exit status kExitUsage, when it is started without a command where
// no window can be opened (no display, or a window system that cannot be reached).
constexpr const char kNoDesktopText[] =
    "filetools: het dialoogvenster heeft een grafische omgeving nodig, en die is er hier niet.\n"
    "De opdrachten werken ook zonder: zie 'filetools --help'.\n";

}  // namespace ft
