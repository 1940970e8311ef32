#include "texttools/anagrams.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textio/encoding.h"
#include "texttools/anagramgroups.h"
#include "texttools/filelisting.h"

namespace ft {

namespace {

// The anagram finder as a listing of the whole file (texttools/filelisting.h): the file is in
// memory, so the hook scans its bytes for the mode, and the groups are found over all its lines
// at once.
class AnagramListing : public ListingDefaults {
public:
    explicit AnagramListing(EncodingChoice encoding) : m_encoding(encoding) {}

    // A refusal leaves the report as it was, as a file that cannot be opened does.
    std::optional<CommandResult> Decide(const std::string& name, std::string_view bytes) {
        const EncodingScan scan = m_encoding == EncodingChoice::kBytes ? EncodingScan{} : EncodingScan::Of(bytes);
        m_mode = ModeFor(m_encoding, scan);
        if (RefusesEncoding(m_encoding, scan)) return NotUtf8Refusal(name);
        return std::nullopt;
    }

    void Take(std::string_view bytes, ReportLines& /*lines*/) {
        if (m_mode == TextEncoding::kUtf8) bytes = WithoutBom(bytes);
        m_entries = AnagramGroupEntries(bytes, DefaultLetterWeights(), m_mode);
        // Equal entries are the same bytes, so every sort gives the one ascending byte order.
        std::sort(m_entries.begin(), m_entries.end());
    }

    void Finish(ReportLines& lines) {
        for (const std::string& entry : m_entries) lines.Add(entry);
    }

private:
    EncodingChoice m_encoding;
    TextEncoding m_mode = TextEncoding::kBytes;
    std::vector<std::string> m_entries;
};

}  // namespace

CommandResult FindAnagrams(const std::string& name, Operations ops) {
    return FindAnagrams(name, ops, EncodingChoice::kAuto);
}

CommandResult FindAnagrams(const std::string& name, Operations ops, EncodingChoice encoding) {
    AnagramListing anagrams(encoding);
    return ListWholeFile(name, ops, anagrams);
}

}  // namespace ft
