// The groups of the anagram finder: the lines of a file that have the same bytes, counted with
// their repeats, in whatever order. A line's key is its bytes in sorted order; lines with
// equal keys form a group.
//
// The keys are not built for every line. Each line is weighed instead: the sum of a fixed
// pseudo-random 64-bit weight per byte, which is the same for every order of the same bytes.
// The lines are sorted on their weights; only lines that share a weight with another line get
// their real keys, which split any run of equal weights whose keys differ. So the groups are
// exactly those of equal keys, at the cost of one pass over the bytes and a sort of one small
// entry per line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "textio/utf8.h"

namespace ft {

using LetterWeights = std::array<std::uint64_t, 256>;

// The weights the finder uses: fixed, so every run finds the same groups in the same way.
const LetterWeights& DefaultLetterWeights();

// One entry per group of two or more lines whose keys are equal, in no particular order: the
// group's size with "%2d: ", then its lines in ascending byte order, each followed by one
// blank. `bytes` is the whole file as binary mode reads it; each line is trimmed of its
// trailing bytes 1..32 and lines of fewer than two bytes take no part. A line that holds
// blanks keys on its blanks too and is listed as itself.
//
// In UTF-8 mode a key is the line's characters sorted by code point (texttools/utf8letters.h)
// and lines of fewer than two characters take no part. The weights stay those of the bytes:
// lines with the same characters have the same bytes, so they still weigh the same.
std::vector<std::string> AnagramGroupEntries(std::string_view bytes,
                                             const LetterWeights& weights = DefaultLetterWeights(),
                                             TextEncoding mode = TextEncoding::kBytes);

}  // namespace ft
