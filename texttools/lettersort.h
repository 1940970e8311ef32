// "LetterSorteren": every line of a file with its bytes in ascending order.
#pragma once

#include <string>

#include "framework/commandresult.h"
#include "framework/operations.h"
#include "textio/utf8.h"

namespace ft {

// The first line of the report, before one entry per line of the file.
inline constexpr char kLetterSortStart[] = "Start lettercobineren";

// Reads the file in binary mode and lists, after kLetterSortStart, each line trimmed of its
// trailing bytes 1..32 with its bytes sorted (SortLetters), in file order: an empty line gives
// an empty entry. A file that cannot be opened fails with the report box left as it was;
// memory that runs out fails with "Onvoldoende geheugen".
// In UTF-8 mode (textio/encoding.h) the characters of each line are sorted by code point, and a
// byte-order mark is left out of the first line; under `--encoding utf-8` a file that is not
// UTF-8 is refused ("Bestand %s is geen geldige UTF-8") with the report left as it was.
CommandResult SortLettersPerLine(const std::string& name, Operations ops);  // the mode as the file says
CommandResult SortLettersPerLine(const std::string& name, Operations ops, EncodingChoice encoding);

}  // namespace ft
