// printf-style formatting into a std::string with no length limit, and the TrimRight of the
// framework's strings. The system's texts are written as printf formats ("%ld", "%6ld", "%5.1f").
#pragma once

#include <string>
#include <string_view>

namespace ft {

[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);

// Removes trailing bytes 9..13 and 32, as the framework's TrimRight does.
void TrimRight(std::string& text);
std::string TrimmedRight(std::string_view text);

}  // namespace ft
