// "Anagram": the groups of lines of a file that are anagrams of each other, one report entry
// per group.
#pragma once

#include <string>

#include "framework/commandresult.h"
#include "framework/operations.h"
#include "textio/utf8.h"

namespace ft {

// Reads the whole file in binary mode, finds its groups (AnagramGroupEntries), sorts the
// entries into ascending byte order and lists them. Because an entry begins with its size ("%2d: "),
// groups come in increasing size up to 99, groups of one size in the order of their first
// line, and a size of 100 or more before 10 ("100:" sorts before "10:"). A file that cannot be
// opened fails with the report box left as it was; memory that runs out fails with
// "Onvoldoende geheugen".
// In UTF-8 mode (the file valid UTF-8 with a multibyte character, or `encoding` kUtf8) lines
// are anagrams when they hold the same characters; a byte-order mark is no part of the first
// line. Under kUtf8 a file that is not UTF-8 is refused ("Bestand %s is geen geldige UTF-8").
CommandResult FindAnagrams(const std::string& name, Operations ops);  // the mode as the file says
CommandResult FindAnagrams(const std::string& name, Operations ops, EncodingChoice encoding);

}  // namespace ft
