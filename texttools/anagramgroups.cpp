#include "texttools/anagramgroups.h"

#include <algorithm>
#include <cstddef>

#include "framework/format.h"
#include "textio/linetrim.h"
#include "textio/newlinescan.h"
#include "texttools/sortedletters.h"
#include "texttools/utf8letters.h"

namespace ft {

namespace {

// Lines shorter than this take no part: a key needs two bytes to have an anagram.
constexpr size_t kShortestKeyedLine = 2;

// A line of two or more bytes with the weight of its bytes, trimmed. Sixteen bytes a line: its
// trimmed size is measured again only for the few lines that share a weight (TrimmedLineAt).
struct WeighedLine {
    std::uint64_t weight;
    std::uint64_t offset;  // in the file's bytes
};

// The line that starts at `offset`, without its newline and trimmed.
std::string_view TrimmedLineAt(std::string_view bytes, std::uint64_t offset) {
    const std::string_view rest = bytes.substr(offset);
    return WithoutTrailingControlsAndBlanks(rest.substr(0, rest.find('\n')));
}

std::uint64_t Weigh(std::string_view line, const LetterWeights& weights) {
    std::uint64_t weight = 0;
    for (const char byte : line) weight += weights[static_cast<unsigned char>(byte)];
    return weight;
}

// One entry for every line of kShortestKeyedLine bytes or more, in file order.
// Whether a trimmed line is too short to take part: fewer than two bytes, or in UTF-8 mode
// fewer than two characters.
bool TooShort(std::string_view line, TextEncoding mode) {
    if (line.size() < kShortestKeyedLine) return true;
    return mode == TextEncoding::kUtf8 && HasFewerUtf8Chars(line, kShortestKeyedLine);
}

std::vector<WeighedLine> WeighLines(std::string_view bytes, const LetterWeights& weights, TextEncoding mode) {
    std::vector<WeighedLine> lines;
    // Every newline ends a line, and a last line may have none.
    lines.reserve(static_cast<size_t>(CountNewlines(bytes.data(), bytes.data() + bytes.size())) + 1);
    auto take = [&](size_t start, size_t end) {
        const std::string_view line = WithoutTrailingControlsAndBlanks(bytes.substr(start, end - start));
        if (TooShort(line, mode)) return;
        lines.push_back({Weigh(line, weights), start});
    };
    size_t start = 0;
    ForEachNewline(bytes.data(), 0, bytes.size(), [&](size_t newline) {
        take(start, newline);
        start = newline + 1;
        return true;
    });
    if (start < bytes.size()) take(start, bytes.size());
    return lines;
}

// Turns runs of lines with equal weights into groups of equal keys. The keys of a run are
// built side by side in one buffer that every run reuses.
class GroupCutter {
public:
    GroupCutter(std::string_view bytes, std::vector<std::string>& entries, TextEncoding mode)
        : m_bytes(bytes), m_entries(entries), m_mode(mode) {}

    void CutRun(const WeighedLine* first, const WeighedLine* last) {
        m_keys.clear();
        m_members.clear();
        for (const WeighedLine* line = first; line != last; ++line) {
            const std::string_view text = TrimmedLineAt(m_bytes, line->offset);
            const size_t keyStart = m_keys.size();
            m_keys.resize(keyStart + text.size());
            if (m_mode == TextEncoding::kUtf8) {
                SortUtf8Letters(text, m_keys.data() + keyStart);
            } else {
                SortLetters(text, m_keys.data() + keyStart);
            }
            m_members.push_back({keyStart, text.size(), line->offset});
        }
        std::sort(m_members.begin(), m_members.end(), [this](const Member& a, const Member& b) {
            const int byKey = Key(a).compare(Key(b));
            return byKey != 0 ? byKey < 0 : Line(a) < Line(b);
        });
        size_t group = 0;
        for (size_t i = 1; i <= m_members.size(); ++i) {
            if (i < m_members.size() && Key(m_members[i]) == Key(m_members[group])) continue;
            if (i - group >= 2) AddEntry(group, i);
            group = i;
        }
    }

private:
    struct Member {
        size_t keyStart;
        std::uint64_t size;
        std::uint64_t offset;
    };

    std::string_view Key(const Member& m) const { return std::string_view(m_keys).substr(m.keyStart, m.size); }
    std::string_view Line(const Member& m) const { return m_bytes.substr(m.offset, m.size); }

    void AddEntry(size_t from, size_t to) {
        std::string entry = Format("%2zu: ", to - from);
        for (size_t i = from; i < to; ++i) entry.append(Line(m_members[i])).push_back(' ');
        m_entries.push_back(std::move(entry));
    }

    std::string_view m_bytes;
    std::vector<std::string>& m_entries;
    TextEncoding m_mode;
    std::string m_keys;
    std::vector<Member> m_members;
};

}  // namespace

const LetterWeights& DefaultLetterWeights() {
    static const LetterWeights kWeights = [] {
        // splitmix64 from a fixed seed: well spread, and the same on every run.
        LetterWeights table{};
        std::uint64_t state = 0x6A09E667F3BCC909ull;
        for (std::uint64_t& weight : table) {
            std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            weight = z ^ (z >> 31);
        }
        return table;
    }();
    return kWeights;
}

std::vector<std::string> AnagramGroupEntries(std::string_view bytes, const LetterWeights& weights, TextEncoding mode) {
    std::vector<WeighedLine> lines = WeighLines(bytes, weights, mode);
    std::sort(lines.begin(), lines.end(),
              [](const WeighedLine& a, const WeighedLine& b) { return a.weight < b.weight; });

    std::vector<std::string> entries;
    GroupCutter cutter(bytes, entries, mode);
    size_t run = 0;
    for (size_t i = 1; i <= lines.size(); ++i) {
        if (i < lines.size() && lines[i].weight == lines[run].weight) continue;
        if (i - run >= 2) cutter.CutRun(lines.data() + run, lines.data() + i);
        run = i;
    }
    return entries;
}

}  // namespace ft
