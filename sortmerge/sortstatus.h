// The status codes of the file sort and the status text the dialog shows for each.
#pragma once

#include <cstdint>
#include <string>

namespace ft {

enum SortStatus : int {
    kSortDone = 0,         // sorted and written
    kSortNoInput = 1,      // no input name, or the input cannot be read
    kSortCannotWrite = 2,  // the output cannot be created or written
    kSortNoRecords = 3,    // no record, or no memory for the records
    kSortBadKeys = 4,      // the key text is in error
};

std::string SortStatusText(int status, std::int64_t recordCount, std::int64_t equalCount);

}  // namespace ft
