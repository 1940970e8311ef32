// The status texts of the file sort, and the results that carry them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/commandresult.h"

namespace ft {

inline constexpr const char* kSortNoInput = "Invoerbestand is er niet";  // no input name, or it cannot be read
inline constexpr const char* kSortCannotWrite = "Uitvoerbestand kan niet geschreven worden";
inline constexpr const char* kSortBadKeys = "Sorteervelden incorrect";  // the key text is in error
inline constexpr const char* kSortStopped = "Sorteren gestopt";
// Memory that cannot be had is kOutOfMemoryText, in the status field like the others.

// Sorted and written: "Sorteren klaar, aantal records: N -> M", M the records written.
CommandResult SortDone(std::int64_t recordCount, std::int64_t equalCount);

// Stopped by the front end's stop request: nothing written, the output as it was.
CommandResult SortStopped();

// Refused or failed with one of the status texts above, with the file at fault if there is one.
CommandResult SortFailed(const char* status, std::optional<FileProblem> problem = std::nullopt);

// The key text is in error: kSortBadKeys, with the line that says what is wrong under it.
CommandResult SortBadKeys(std::string reason);

}  // namespace ft
