// The diacritics folding: copies a text file record by record to an output file, folding every
// accented letter of the folding table (texttools/foldtable.h) to its plain lower-case letter,
// and reports how many records it copied and how many bytes it changed. The output is written
// safely and is never the input itself.
#pragma once

#include <cstdint>
#include <string>

#include "framework/commandresult.h"
#include "framework/operations.h"
#include "textio/encoding.h"
#include "textio/inputfile.h"
#include "textio/safefile.h"

namespace ft {

inline constexpr std::string_view kFoldInputCaption = "Fout bij openen invoerbestand";
inline constexpr std::string_view kFoldOutputCaption = "Fout bij openen uitvoerbestand";
inline constexpr std::string_view kFoldReadCaption = "Fout bij lezen invoerbestand";
inline constexpr std::string_view kFoldWriteCaption = "Fout bij schrijven uitvoerbestand";

class DiacriticsFolder {
public:
    explicit DiacriticsFolder(const Operations& ops);

    // What "Diakritsch" does: folds `input` into `output`, or into the input's name with "d"
    // appended when `output` is empty. Nothing happens for an empty input name. The report
    // names both files first; a file that cannot be opened, read or written, and an output
    // that is the input, end the command with a warning naming that file. Memory that runs out
    // ends it with "Onvoldoende geheugen"; no output is replaced then.
    // In UTF-8 mode (textio/encoding.h: by `encoding` and a scan of the input) the letters are
    // folded as characters (texttools/utf8fold.h); under kUtf8 an input that is not UTF-8 is
    // refused with "Bestand %s is geen geldige UTF-8", before any output is made.
    CommandResult RunDiacritics(const std::string& input, const std::string& output,
                                EncodingChoice encoding = EncodingChoice::kAuto);

    // The output name when none is given: woorden.txt gives woorden.txtd.
    static std::string DefaultOutputName(const std::string& input) { return input + "d"; }

    std::int64_t m_nRecords = 0;  // records copied
    std::int64_t m_nChanged = 0;  // bytes folded (characters, in UTF-8 mode)

    // The input is read and folded in blocks of this many bytes.
    static constexpr size_t kReadBlockBytes = 1 << 18;

private:
    CommandResult Fold(const std::string& input, const std::string& output, EncodingChoice encoding);
    bool CopyFolded(InputFile& in, SafeOutputFile& out, TextEncoding mode, EncodingWatch* watch);

    Operations m_ops;
};

}  // namespace ft
