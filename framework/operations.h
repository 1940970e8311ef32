// The framework operations a command uses while it runs, handed to it as one bundle by its
// front end (the dialog, the command line, or a test). A warning is not among them: it is part
// of the command's result (framework/commandresult.h), shown by the front end at the end.
// Besides the report box and the progress bar the bundle carries the front end's stop request,
// which the command reads at its progress steps, and how it treats names that are not regular
// files.
#pragma once

#include "framework/progressbar.h"
#include "framework/reportbox.h"
#include "framework/specialfileuse.h"
#include "framework/stoptoken.h"

namespace ft {

struct Operations {
    ReportBox& report;
    ProgressBar& progress;
    const StopToken& stop = NeverStopped();
    SpecialFileUse specialFiles = SpecialFileUse::kWait;
};

}  // namespace ft
