// Numbers on the command line are decimal, as the dialog reads them: "010" is ten and "08" is
// eight, "0x10" and "1e1" are no whole numbers. The option parser by itself reads integers as C
// does in base 0 (octal after a leading 0, hexadecimal after 0x), so every numeric option passes
// its value through DecimalNumber, which checks it and hands the parser the number in plain
// digits.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ft {

// A decimal whole number: white space as C's isspace takes it, an optional sign, then one or
// more digits and nothing after them. A number beyond 64 bits stands for the nearest one that
// 64 bits hold. Nothing when the text is not such a number.
std::optional<std::int64_t> ReadDecimalNumber(std::string_view text);

// The value of a numeric option: a decimal whole number from `min` to `max`. Anything else is a
// usage error that says so in Dutch, naming the range and the value as given.
CLI::Validator DecimalNumber(std::int64_t min, std::int64_t max);

// The same for an option with no upper bound: a decimal whole number of `min` or more.
CLI::Validator DecimalNumber(std::int64_t min);

}  // namespace ft
