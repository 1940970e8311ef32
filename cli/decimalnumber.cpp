#include "cli/decimalnumber.h"

#include <limits>
#include <string>

namespace ft {

namespace {

constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kSmallest = std::numeric_limits<std::int64_t>::min();

// The white space that C's isspace accepts in the "C" locale, without asking the locale.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The usage error's text, or "" when `value` is a number in range; then `value` becomes its
// plain digits, which the parser reads as the same number in any base it may assume.
std::string CheckDecimal(std::string& value, std::int64_t min, std::optional<std::int64_t> max) {
    const std::optional<std::int64_t> number = ReadDecimalNumber(value);
    if (number && *number >= min && (!max || *number <= *max)) {
        value = std::to_string(*number);
        return {};
    }
    const std::string range =
        max ? std::to_string(min) + " tot en met " + std::to_string(*max) : std::to_string(min) + " of meer";
    return "de waarde moet een geheel getal van " + range + " zijn, niet '" + value + "'";
}

}  // namespace

std::optional<std::int64_t> ReadDecimalNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsWhiteSpace(text[i])) ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (i == text.size()) return std::nullopt;
    // Gathered as a negative number, whose range reaches one further than the positive one.
    std::int64_t number = 0;
    bool beyond = false;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return std::nullopt;
        const int digit = text[i] - '0';
        if (number < (kSmallest + digit) / 10) beyond = true;
        if (!beyond) number = number * 10 - digit;
    }
    if (beyond) return negative ? kSmallest : kLargest;
    if (negative) return number;
    return number == kSmallest ? kLargest : -number;
}

CLI::Validator DecimalNumber(std::int64_t min, std::int64_t max) {
    return CLI::Validator([min, max](std::string& value) { return CheckDecimal(value, min, max); }, "", "DECIMAL");
}

CLI::Validator DecimalNumber(std::int64_t min) {
    return CLI::Validator([min](std::string& value) { return CheckDecimal(value, min, std::nullopt); }, "", "DECIMAL");
}

}  // namespace ft
