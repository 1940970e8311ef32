// Fuzzes the anagram finder. The input is the file. Its report must list the entries of a plain
// grouping, sorted: every line read in binary mode and trimmed as the listings trim it, of two
// or more bytes, goes into a map under its bytes in sorted order; each key of two or more lines
// gives "%2zu: " and its lines in ascending order, each followed by a blank. The groups must be
// the same when the lines are weighed with weights that make many lines of different keys
// weigh the same (the byte's lowest two bits, or one for every byte: the line's length), so that
// runs of equal weights must be split on their keys. A file that is valid UTF-8 with a multibyte
// character is grouped by its lines' code points, and by their bytes under --encoding bytes.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/format.h"
#include "fuzzsupport.h"
#include "texttools/anagramgroups.h"
#include "texttools/anagrams.h"

namespace ft::fuzz {
namespace {

// In UTF-8 mode the key is the line's code points in order, a line needs two of them, and a
// byte-order mark is no part of the first line.
std::vector<std::string> ReferenceEntries(std::string_view file, bool utf8) {
    std::map<std::u32string, std::vector<std::string>> groups;
    bool firstLine = true;
    for (const std::string& line : SplitLines(file, false)) {
        std::u32string key;
        if (utf8) {
            key = CodesOf(ListingTrimmed(line), firstLine);
        } else {
            for (const char byte : ListingTrimmed(line)) key += static_cast<unsigned char>(byte);
        }
        firstLine = false;
        if (key.size() < 2) continue;
        const std::string text = utf8 ? ft::test::Encoded(key) : std::string(ListingTrimmed(line));
        std::sort(key.begin(), key.end());
        groups[key].push_back(text);
    }
    std::vector<std::string> entries;
    for (auto& [key, lines] : groups) {
        if (lines.size() < 2) continue;
        std::sort(lines.begin(), lines.end());
        std::string entry = Format("%2zu: ", lines.size());
        for (const std::string& line : lines) entry += line + ' ';
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

LetterWeights WeakWeights(bool lengthOnly) {
    LetterWeights weights{};
    for (size_t b = 0; b < weights.size(); ++b) weights[b] = lengthOnly ? 1 : b & 3;
    return weights;
}

}  // namespace
}  // namespace ft::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace ft::fuzz;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> expected = ReferenceEntries(file, false);
    for (const bool lengthOnly : {false, true}) {
        std::vector<std::string> entries = ft::AnagramGroupEntries(file, WeakWeights(lengthOnly));
        std::sort(entries.begin(), entries.end());
        Check(entries == expected, "the groups, with weights that often clash");
    }

    Check(ListingOf(ft::FindAnagrams, file) == ReferenceEntries(file, ReadsAsUtf8(file)), "the groups, sorted");
    const auto asBytes = [](const std::string& name, ft::Operations ops) {
        return ft::FindAnagrams(name, ops, ft::EncodingChoice::kBytes);
    };
    Check(ListingOf(asBytes, file) == expected, "the groups of the bytes, sorted");
    return 0;
}
