// The split by record length: every line of the input goes to the file for its length, from 0
// up to a chosen maximum whose file also takes every longer line. The files are named after the
// input, its extension replaced by the length in two digits and ".doc" (woorden.txt gives
// woorden05.doc). The input is read once; the report lists the count per length in the order
// of passes of ten lengths, each pass taking the next ten lengths in order of first occurrence
// and listing them in increasing length. Every output file is written safely: a file that
// cannot be written, or that is the input itself (through a link), is reported and its earlier
// version stays as it was.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/commandresult.h"
#include "framework/operations.h"
#include "textio/encoding.h"
#include "textio/linereader.h"
#include "textio/safefile.h"
#include "textio/utf8.h"

namespace ft {

inline constexpr int kSplitMinLength = 2;   // the lowest maximum length the field accepts
inline constexpr int kSplitMaxLength = 99;  // the highest; lengths have two digits
inline constexpr int kSplitDefaultLength = 19;
inline constexpr int kSplitLengthsPerPass = 10;  // lengths listed together, as one pass would write them

class LengthSplitter {
public:
    explicit LengthSplitter(const Operations& ops);

    // What "Splits" does: splits `input` into one file per length up to `maxLength` (kept within
    // kSplitMinLength..kSplitMaxLength). Nothing happens, not even to the report, when the
    // input name is empty or the input cannot be opened; the result then names the problem.
    // Failed, with no output file replaced, when the input could not be read to its end or
    // memory ran out ("Onvoldoende geheugen"). Failed at the end when an output file could not
    // be written (the file problem names it) or is the input (refused with the warning
    // "Fout bij openen uitvoerbestand" and its name); the other files are written.
    // In UTF-8 mode (textio/encoding.h) a line's length is its number of characters, a byte-order
    // mark not counted; under kUtf8 an input that is not UTF-8 is refused ("Bestand %s is geen
    // geldige UTF-8") before anything is reported or written.
    CommandResult RunSplit(const std::string& input, int maxLength, EncodingChoice encoding = EncodingChoice::kAuto);

    // The output file for `length`: the input's name without its extension (from the last dot
    // of the file-name part, unless that dot is its first byte: .woorden keeps its name), the
    // length in two digits and ".doc".
    static std::string OutputName(const std::string& input, int length);

private:
    // One output file, for one length.
    struct LengthFile {
        std::unique_ptr<SafeOutputFile> file;  // set when the length's first line arrived
        std::int64_t count = 0;                // lines written
        bool failed = false;                   // could not be created or written
    };

    CommandResult Split(const std::string& input, int maxLength);
    std::optional<CommandResult> SettleEncoding(LineReader& in, const std::string& input, int maxLength);
    bool DistributeLines(LineReader& in, const std::string& input, int maxLength);
    void OpenFile(int length, const std::string& input, LineEnd lineEnd);
    void FinishFiles(const std::string& input);
    void CommitFiles(const std::string& input);
    void ListCounts(const std::string& input);
    void ShowProgress(const LineReader& in);
    CommandResult WritingResult() const;

    Operations m_ops;
    std::array<LengthFile, kSplitMaxLength + 1> m_files;
    std::vector<int> m_order;  // the lengths in order of their first line
    int m_nProgress = -1;      // the progress bar's position
    EncodingChoice m_encoding = EncodingChoice::kAuto;
    TextEncoding m_mode = TextEncoding::kBytes;  // how the lines are measured
    std::optional<EncodingWatch> m_watch;        // under kAuto: the mode settled as the lines are read
    std::optional<FileProblem> m_writeProblem;   // the first output that could not be written
    std::optional<std::string> m_inputAsOutput;  // the first output that is the input itself
};

}  // namespace ft
