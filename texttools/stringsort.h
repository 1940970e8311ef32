// The sort of a string array into ascending byte order, as the anagram finder uses it for its
// list of groups: a quicksort on the middle element that recurses into the smaller part and
// loops on the larger, so its depth stays logarithmic.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ft {

// Sorts the whole array in place into ascending order of unsigned bytes (a string before every
// longer string that begins with it). Nothing to do for fewer than two elements.
void SortStringArray(std::vector<std::string>& array);

// Sorts the elements low to high, both included, in place. Not stable; equal strings are the
// same bytes, so the order that results is fully determined.
void QuickSortStrings(std::vector<std::string>& array, std::ptrdiff_t low, std::ptrdiff_t high);

}  // namespace ft
