/*
 * Scans back from the end and returns a shorter view of the caller's own bytes.
 */
#include "textio/linetrim.h"

namespace ft {

std::string_view WithoutTrailingControlsAndBlanks(std::string_view line) {
    size_t end = line.size();
    while (end > 0) {
        const unsigned char byte = static_cast<unsigned char>(line[end - 1]);
        if (byte < 1 || byte > 32) break;
        --end;
    }
    // For "ab \r\n" end is 2; a line all trimmed gives an empty view.
    return line.substr(0, end);
}

}  // namespace ft
