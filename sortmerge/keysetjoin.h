// The key text of several key texts given one after the other (the command line's `-k` given
// more than once): their fields follow each other in the order given, so `1,3` and `10,2` make
// "1,3,10,2".
#pragma once

#include <span>
#include <string>

namespace ft {

// Each text is read as it would be alone: a text that ends in a from number without a count, or
// in a comma, never takes the next text's numbers. An empty text adds no field. A single text is
// returned as it stands. Where a text is in error, the result is the fields before it followed
// by that text, so that its parse fails with the reason and the field number it has in the
// whole; the texts after it are left out.
std::string JoinKeyTexts(std::span<const std::string> texts);

}  // namespace ft
