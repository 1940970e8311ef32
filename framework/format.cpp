/*
 * Formats in two passes, measuring and then writing into a string of that size; the trim moves an
 * end index back over a view.
 */
#include "framework/format.h"

#include <cstdarg>
#include <cstdio>

namespace ft {

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    // Measuring uses up its argument list, so the writing pass needs another.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text;
    // A formatting error gives a negative length and, like 0, an empty string.
    if (length > 0) {
        text.resize(static_cast<size_t>(length));
        // The extra byte is for the terminating zero, which lands on the string's own.
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);
    return text;
}

static bool IsTrimmedByte(unsigned char c) { return (c >= 9 && c <= 13) || c == 32; }

std::string_view TrailingWhiteSpaceTrimmed(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && IsTrimmedByte(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(0, end);
}

std::string WithoutTrailingWhiteSpace(std::string_view text) { return std::string(TrailingWhiteSpaceTrimmed(text)); }

}  // namespace ft
