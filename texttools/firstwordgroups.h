// "Eerste deel =": the runs of consecutive lines that begin with the same first word (a word
// ends at the first blank), each listed as its lines and then its size.
#pragma once

#include <string>

#include "framework/commandresult.h"
#include "framework/operations.h"

namespace ft {

// Reads the file in binary mode and lists every run in the report box: the run's first line,
// its other lines in file order, all trimmed of their trailing bytes 1..32, then the number of
// lines with "%d". A line belongs to the run when it has a blank and the bytes before its first
// blank equal the bytes at the same places in the run's first line, so a run's first line needs
// no blank of its own. A file that cannot be opened fails with the report box left as it was;
// memory that runs out fails with "Onvoldoende geheugen".
CommandResult ListFirstWordGroups(const std::string& name, Operations ops);

}  // namespace ft
