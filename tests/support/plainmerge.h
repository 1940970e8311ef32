// A plain rendering of the merge of two sorted files, step by step and one record at a time,
// for tests that hold the fast merge against it: the records as a plain reading sees them,
// the order check as each record is read, the five merge codes, C's line end, the six counts
// and the order error's message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ft::test {

// The records of a file's bytes: each line with its newline, a CR LF read as the newline, and
// a last line without a newline given one.
std::vector<std::string> PlainRecords(std::string_view bytes);

struct PlainMergeResult {
    bool done = false;                // both inputs merged to their end
    std::string c;                    // what C holds afterwards
    std::string warning;              // the order error's message, when not done
    std::vector<std::string> report;  // the six count lines, when done
};

// How the key positions count: bytes, or the code points of UTF-8 text, where a byte-order
// mark at the start of A or B is left out of its first record's keys and written with it.
enum class PlainKeys { kBytes, kCodePoints };

// Merges A and B, named `nameA` and `nameB` in messages, under the key text and sort order,
// by merge code 1..5.
PlainMergeResult PlainMerge(std::string_view a, std::string_view b, std::string_view keys, int order, int code,
                            const std::string& nameA, const std::string& nameB, PlainKeys counting = PlainKeys::kBytes);

}  // namespace ft::test
