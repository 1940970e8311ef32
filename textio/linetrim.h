// The right trim that the listing commands apply to a line in their byte buffer: trailing bytes
// 1..32 (the line end, blanks, tabs and the other control characters) go. Any other byte stops
// the trim: every byte from 128 up, and a zero byte, which is data. (The framework's string
// trim, which removes only white space, is WithoutTrailingWhiteSpace in framework/format.h.)
#pragma once

#include <string_view>

namespace ft {

std::string_view WithoutTrailingControlsAndBlanks(std::string_view line);

}  // namespace ft
