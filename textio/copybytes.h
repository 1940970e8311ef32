// A copy of a few bytes without a call to memcpy: records of a word list are a few bytes long,
// and the merge copies every one of them into its output buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ft {

namespace detail {

// `n` bytes, from `Width` to 2 * `Width` of them, as two copies of `Width` bytes that overlap in
// the middle.
template <size_t kWidth>
void CopyTwoOverlapping(char* to, const char* from, size_t n) {
    char head[kWidth];
    char tail[kWidth];
    std::memcpy(head, from, kWidth);
    std::memcpy(tail, from + n - kWidth, kWidth);
    std::memcpy(to, head, kWidth);
    std::memcpy(to + n - kWidth, tail, kWidth);
}

}  // namespace detail

// Copies `n` bytes from `from` to `to`; the two ranges do not overlap.
inline void CopyBytes(char* to, const char* from, size_t n) {
    if (n > 32) {
        std::memcpy(to, from, n);
    } else if (n >= 16) {
        detail::CopyTwoOverlapping<16>(to, from, n);
    } else if (n >= 8) {
        detail::CopyTwoOverlapping<8>(to, from, n);
    } else if (n >= 4) {
        detail::CopyTwoOverlapping<4>(to, from, n);
    } else if (n > 0) {
        // One to three bytes: the first, the middle and the last, some of them the same.
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

}  // namespace ft
