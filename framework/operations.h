// The framework operations a command uses while it runs, handed to it as one bundle by its
// front end (the dialog, the command line, or a test). A warning is not among them: it is part
// of the command's result (framework/commandresult.h), shown by the front end at the end.
#pragma once

#include "framework/progressbar.h"
#include "framework/reportbox.h"

namespace ft {

struct Operations {
    ReportBox& report;
    ProgressBar& progress;
};

}  // namespace ft
