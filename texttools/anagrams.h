// "Anagram": the groups of lines of a file that are anagrams of each other, one report entry
// per group.
#pragma once

#include <string>

#include "framework/commandresult.h"
#include "framework/operations.h"

namespace ft {

// Reads the whole file in binary mode, finds its groups (AnagramGroupEntries), sorts the
// entries into ascending byte order and lists them. Because an entry begins with its size ("%2d: "),
// groups come in increasing size up to 99, groups of one size in the order of their first
// line, and a size of 100 or more before 10 ("100:" sorts before "10:"). A file that cannot be
// opened fails with the report box left as it was; memory that runs out fails with
// "Onvoldoende geheugen".
CommandResult FindAnagrams(const std::string& name, Operations ops);

}  // namespace ft
