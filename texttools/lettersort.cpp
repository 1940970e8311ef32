#include "texttools/lettersort.h"

#include <optional>
#include <string_view>
#include <utility>

#include "textio/encoding.h"
#include "textio/inputcopy.h"
#include "textio/linetrim.h"
#include "texttools/filelisting.h"
#include "texttools/sortedletters.h"
#include "texttools/utf8letters.h"

namespace ft {

namespace {

// The letter sort as a listing (texttools/filelisting.h): the mode is the file's unless the
// user chose one, and each line's entry is sorted into its place in the report's batch, with no
// copy of its own.
class SortedLines : public ListingDefaults {
public:
    explicit SortedLines(EncodingChoice encoding) : m_encoding(encoding) {}

    // A pipe is read into a copy first: the mode must be known before the first entry.
    std::optional<CommandResult> Decide(const std::string& name, InputFile& file, const StopToken& stop) {
        EncodingDecision decision = DecideOpenedEncoding(name, file, m_encoding);
        if (decision.readError != 0) {
            return stop.StopRequested() ? CommandResult::Stopped()
                                        : CommandResult::FileFailed(name, decision.readError);
        }
        m_mode = decision.mode;
        return std::move(decision.refusal);
    }

    void Start(ReportLines& lines) { lines.Add(kLetterSortStart); }

    void Take(std::string_view line, ReportLines& lines) {
        if (m_mode == TextEncoding::kUtf8) {
            TakeUtf8(line, lines);
            return;
        }
        const std::string_view trimmed = WithoutTrailingControlsAndBlanks(line);
        SortLetters(trimmed, lines.Append(trimmed.size()));
    }

private:
    // In UTF-8 mode the characters of a line are sorted as wholes, and a byte-order mark before
    // the first line is no letter of it.
    void TakeUtf8(std::string_view line, ReportLines& lines) {
        if (m_first) line = WithoutBom(line);
        m_first = false;
        const std::string_view trimmed = WithoutTrailingControlsAndBlanks(line);
        SortUtf8Letters(trimmed, lines.Append(trimmed.size()));
    }

    EncodingChoice m_encoding;
    TextEncoding m_mode = TextEncoding::kBytes;
    bool m_first = true;
};

}  // namespace

CommandResult SortLettersPerLine(const std::string& name, Operations ops) {
    return SortLettersPerLine(name, ops, EncodingChoice::kAuto);
}

CommandResult SortLettersPerLine(const std::string& name, Operations ops, EncodingChoice encoding) {
    SortedLines sorted(encoding);
    return ListEachLine(name, ops, sorted);
}

}  // namespace ft
