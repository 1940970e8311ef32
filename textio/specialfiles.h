// How the files of textio treat names that are not regular files: the command's choice, which
// travels in its Operations (framework/specialfileuse.h).
#pragma once

#include "framework/specialfileuse.h"
