// The framework operations a command may use, handed to it as one bundle by its front end
// (the dialog, the command line, or a test).
#pragma once

#include "framework/progressbar.h"
#include "framework/reportbox.h"
#include "framework/warningbox.h"

namespace ft {

struct Operations {
    ReportBox& report;
    ProgressBar& progress;
    WarningBox& warning;
};

}  // namespace ft
