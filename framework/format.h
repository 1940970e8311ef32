// printf-style formatting into a std::string with no length limit, and the right trim of the
// framework's strings. The system's texts are written as printf formats ("%ld", "%6ld", "%5.1f").
#pragma once

#include <string>
#include <string_view>

namespace ft {

[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);

// Removes trailing white space: bytes 9..13 (tab, line feed, vertical tab, form feed, carriage
// return) and 32 (blank), as the framework's string TrimRight does. Other control bytes stay.
// The listing commands' trim of a line in their byte buffer is another: textio/linetrim.h.
std::string WithoutTrailingWhiteSpace(std::string_view text);
// The same trim as a view of `text`, with nothing copied.
std::string_view TrailingWhiteSpaceTrimmed(std::string_view text);

}  // namespace ft
