// The memory the file sort may use: given on the command line (-S, --buffer-size), or by default
// three quarters of the memory that is available to the program. A file whose records and
// entry table fit in it is sorted in memory; a larger one is sorted in runs that fit, kept in
// temporary files, and merged (sortmerge/sortspill.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ft {

// What one record costs in memory beside its bytes: its entry in the sort's table.
inline constexpr std::uint64_t kEntryBytesPerRecord = 24;

// Why a text is no buffer size.
enum class BufferSizeFault {
    kNotASize,        // no whole number, or a suffix that is none of those below
    kZero,            // 0 of any unit
    kPercentOver100,  // more than 100%
    kTooLarge,        // more bytes than 64 bits hold
};

// A size as the command line gives it: a whole number followed by one of the suffixes b
// (bytes), K (KiB, also without a suffix), M, G, T, or % (of the machine's memory). Nothing for
// a text that is no such size, or a size of 0; `fault` then says why.
std::optional<std::uint64_t> ParseBufferSize(std::string_view text, BufferSizeFault& fault);
std::optional<std::uint64_t> ParseBufferSize(std::string_view text);

// The memory that is available to the program now: the smallest of the system's available
// memory (MemAvailable), what the program's control group may still use, and the limits on
// its address space and data (RLIMIT_AS, RLIMIT_DATA) where they are set.
std::uint64_t AvailableMemory();

// Three quarters of AvailableMemory: the budget of a sort that was given none.
std::uint64_t DefaultSortBudget();

}  // namespace ft
