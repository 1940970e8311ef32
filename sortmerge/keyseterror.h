// Why a key text is in error, as one Dutch line that the front ends show under the command's
// own text ("Sorteervelden incorrect" for the sort, "Sorteersleutel fout" for the merge), so
// that the user sees which field to mend.
#pragma once

#include <string>
#include <string_view>

namespace ft {

enum class KeyTextFault {
    kTooManyFields,  // a 21st field
    kHalfField,      // a from number with no comma and count after it
    kFromMissing,    // nothing but blanks where a from number belongs
    kNotANumber,     // a from that is no decimal number
    kFromBelowOne,   // 0, negative, or below 1 once truncated
    kFromTooLarge,   // beyond a 32-bit int
    kCountTooLarge,  // beyond a 32-bit int
    kCountTooSmall,  // below the smallest 32-bit int
};

// The line for `fault` in field `field` (from 1); `piece` is the text at fault as typed.
std::string KeyTextReason(KeyTextFault fault, int field, std::string_view piece);

}  // namespace ft
