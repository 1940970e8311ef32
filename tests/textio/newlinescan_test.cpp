// The sixteen-bytes-at-a-time scans of textio/newlinescan.h against plain byte-by-byte versions,
// at every start and end around the sixteen-byte steps, on bytes where newlines, CRs and CR LF
// pairs are common.
#include "textio/newlinescan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace ft {
namespace {

std::string RandomLineBytes(std::mt19937& random, size_t size) {
    std::string bytes(size, 'x');
    for (char& byte : bytes) byte = "\n\r\rab\xE9\0"[random() % 7];
    return bytes;
}

// The newlines in [from, to), byte by byte.
std::vector<size_t> PlainNewlines(const std::string& bytes, size_t from, size_t to) {
    std::vector<size_t> found;
    for (size_t i = from; i < to; ++i) {
        if (bytes[i] == '\n') found.push_back(i);
    }
    return found;
}

// The newlines in [from, to) whose line ends otherwise than `lineEnd`, byte by byte.
std::vector<size_t> PlainOtherLineEnds(const std::string& bytes, size_t from, size_t to, LineEnd lineEnd) {
    std::vector<size_t> found;
    for (const size_t i : PlainNewlines(bytes, from, to)) {
        const bool crLf = i > 0 && bytes[i - 1] == '\r';
        if (crLf != (lineEnd == LineEnd::CRLF)) found.push_back(i);
    }
    return found;
}

TEST(NewlineScanTest, MatchesPlainByteByByteScans) {
    std::mt19937 random(20261215);
    const std::string bytes = RandomLineBytes(random, 200);
    for (size_t from = 0; from < 40; ++from) {
        for (size_t to = from; to <= bytes.size(); to += 1 + to % 3) {
            const auto newlines = static_cast<std::int64_t>(PlainNewlines(bytes, from, to).size());
            EXPECT_EQ(CountNewlines(bytes.data() + from, bytes.data() + to), newlines) << from << ".." << to;
            std::vector<size_t> newlinesFound;
            ForEachNewline(bytes.data(), from, to, [&](size_t i) {
                newlinesFound.push_back(i);
                return true;
            });
            EXPECT_EQ(newlinesFound, PlainNewlines(bytes, from, to)) << from << ".." << to;
            for (const LineEnd lineEnd : {LineEnd::LF, LineEnd::CRLF}) {
                std::vector<size_t> found;
                ForEachOtherLineEnd(bytes.data(), from, to, lineEnd, [&](size_t i) {
                    found.push_back(i);
                    return true;
                });
                EXPECT_EQ(found, PlainOtherLineEnds(bytes, from, to, lineEnd)) << from << ".." << to;
            }
        }
    }
}

// `take` returning false ends the scan at once.
TEST(NewlineScanTest, OtherLineEndsStopWhenTold) {
    const std::string bytes = "a\r\nb\r\nc\nd\r\ne\nf\n" + std::string(40, '\n');
    std::vector<size_t> found;
    ForEachOtherLineEnd(bytes.data(), 0, bytes.size(), LineEnd::CRLF, [&](size_t i) {
        found.push_back(i);
        return found.size() < 2;
    });
    EXPECT_EQ(found, (std::vector<size_t>{7, 12}));
}

}  // namespace
}  // namespace ft
