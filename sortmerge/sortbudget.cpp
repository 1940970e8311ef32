/*
 * Works out how many bytes a sort may hold in memory, from a size given as text or from what the
 * machine has free. The text goes through ParseBufferSize, which reads the number, then its
 * suffix, and only then judges the value. Without a text, DefaultSortBudget takes a share of the
 * smallest of four measurements. A source that sets no limit or cannot be read mostly counts as
 * kUnlimited, the largest 64-bit value, so it drops out of that minimum.
 */
#include "sortmerge/sortbudget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <string>

namespace ft {

namespace {

constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

// A budget below this is raised to it: a run then holds at least a few records.
constexpr std::uint64_t kFallbackMemory = std::uint64_t{1} << 30;

std::uint64_t PhysicalMemory() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf gives -1 when it has no answer; 1 GiB then stands in.
    if (pages <= 0 || pageSize <= 0) return kFallbackMemory;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

// The first whole number of the file, or kUnlimited (also for "max").
std::uint64_t NumberInFile(const char* path) {
    std::ifstream file(path);
    std::string text;
    if (!(file >> text)) return kUnlimited;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : kUnlimited;
}

// MemAvailable of /proc/meminfo, in bytes.
std::uint64_t SystemAvailable() {
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    std::uint64_t kilobytes = 0;
    std::string unit;
    // A line without a unit puts the reading out of step and soon ends the loop; total memory then
    // serves instead.
    while (meminfo >> name >> kilobytes >> unit) {
        if (name == "MemAvailable:") return kilobytes * 1024;
    }
    return PhysicalMemory();
}

// What the control group (version 2, else version 1) lets the program still use.
std::uint64_t ControlGroupRoom() {
    std::uint64_t limit = NumberInFile("/sys/fs/cgroup/memory.max");
    std::uint64_t used = NumberInFile("/sys/fs/cgroup/memory.current");
    // Both numbers are read again, so a version 1 limit is never set against version 2 usage.
    if (limit == kUnlimited) {
        limit = NumberInFile("/sys/fs/cgroup/memory/memory.limit_in_bytes");
        used = NumberInFile("/sys/fs/cgroup/memory/memory.usage_in_bytes");
    }
    if (limit == kUnlimited) return kUnlimited;
    if (used == kUnlimited) used = 0;
    // Usage at or above the limit gives 0, as the unsigned subtraction would wrap round to a huge
    // number.
    return limit > used ? limit - used : 0;
}

std::uint64_t ResourceLimit(int resource) {
    struct rlimit limit {};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnlimited;
    return static_cast<std::uint64_t>(limit.rlim_cur);
}

}  // namespace

std::optional<std::uint64_t> ParseBufferSize(std::string_view text, BufferSizeFault& fault) {
    fault = BufferSizeFault::kNotASize;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number out of range goes on, so that its suffix is still checked first.
    if (end == text.data() || (error != std::errc() && error != std::errc::result_out_of_range)) return std::nullopt;
    const std::string_view suffix(end, static_cast<size_t>(text.data() + text.size() - end));
    std::uint64_t unit = 1024;
    if (suffix == "%") {
        unit = 1;
    } else if (suffix.size() == 1) {
        constexpr std::string_view kUnits = "bKMGT";
        const char letter = suffix[0] == 'k' ? 'K' : suffix[0];
        // The position is the power of 1024: for "2M" it is 2, so the unit is 1 << 20 and the
        // result 2097152.
        const size_t power = kUnits.find(letter);
        if (power == std::string_view::npos) return std::nullopt;
        unit = std::uint64_t{1} << (10 * power);
    } else if (!suffix.empty()) {
        return std::nullopt;
    }
    // A number beyond 64 bits is a size, only too large for any unit.
    if (error == std::errc::result_out_of_range) {
        fault = suffix == "%" ? BufferSizeFault::kPercentOver100 : BufferSizeFault::kTooLarge;
        return std::nullopt;
    }
    // Must follow the range check: from_chars leaves value at 0 when the number does not fit.
    if (value == 0) {
        fault = BufferSizeFault::kZero;
        return std::nullopt;
    }
    if (suffix == "%") {
        if (value > 100) {
            fault = BufferSizeFault::kPercentOver100;
            return std::nullopt;
        }
        return PhysicalMemory() / 100 * value;
    }
    // Dividing tests for overflow without causing it: with T, 16777215 is the largest number that
    // passes.
    if (value > kUnlimited / unit) {
        fault = BufferSizeFault::kTooLarge;
        return std::nullopt;
    }
    return value * unit;
}

std::optional<std::uint64_t> ParseBufferSize(std::string_view text) {
    BufferSizeFault fault{};
    return ParseBufferSize(text, fault);
}

std::uint64_t AvailableMemory() {
    return std::min({SystemAvailable(), ControlGroupRoom(), ResourceLimit(RLIMIT_AS), ResourceLimit(RLIMIT_DATA)});
}

// Dividing first keeps the product within 64 bits.
std::uint64_t DefaultSortBudget() { return AvailableMemory() / 4 * 3; }

}  // namespace ft
