// The character frequency: how often each of the 256 byte values occurs in a file, counted in
// binary mode (a CR and a 0x1A are bytes like any other). The counts stay in m_charTable after
// the count, where the letter combination reads the column numbers of the visible bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/commandresult.h"
#include "framework/operations.h"
#include "textio/utf8.h"

namespace ft {

class Utf8CharCounts;

// One row of the character table.
struct CharFreqEntry {
    std::int32_t nCode = 0;    // the byte value 0..255; kCharTotals in the totals row
    std::int64_t nCount = 0;   // occurrences of the byte; in the totals row, the bytes of the file
    std::int32_t nColumn = 0;  // for a byte above kLastInvisibleByte that occurs: its rank among
                               // such bytes in increasing byte order, from 0; otherwise 0
    double dPercent = 0.0;     // whole percent of the file (truncated); 100.0 in the totals row;
                               // set only by a report count
};

inline constexpr int kCharTotals = 256;                 // index of the totals row
inline constexpr int kCharTableSize = kCharTotals + 1;  // one row per byte value, then the totals
inline constexpr unsigned kLastInvisibleByte = 32;      // the blank and the control bytes get no column

// What CountCharacters does besides counting.
enum class CountMode {
    Report = 1,   // lists the counts and percentages in the report box
    Columns = 2,  // numbers the columns only (ColumnCount)
};

// The table: rows 0..255 belong to the byte values, row kCharTotals holds the totals.
using CharTable = std::array<CharFreqEntry, kCharTableSize>;

class CharFrequency {
public:
    explicit CharFrequency(const Operations& ops);

    // CountCharacters in Columns mode over the bytes of a file already read: the same table and
    // ColumnCount, which it returns. For a command that reads its file once.
    int CountColumns(std::string_view bytes);
    // The same in the mode given (the caller has scanned the bytes): in UTF-8 mode the columns
    // are the distinct characters above the blank (m_characters).
    int CountColumns(std::string_view bytes, TextEncoding mode);

    // What "TekenFreq" does: counts `name` in report mode. Done also for an empty file (which
    // reports nothing); failed, with the file problem, when the file cannot be read.
    //
    // In UTF-8 mode (the file valid UTF-8 with a multibyte character under kAuto, or any file
    // under kUtf8) characters are counted instead of bytes, into m_characters; a file that is not
    // UTF-8 under kUtf8 is refused ("Bestand %s is geen geldige UTF-8"). The file is read once:
    // its bytes and its characters are counted side by side, and the mode is settled at its end.
    CommandResult RunCharFrequency(const std::string& name, EncodingChoice encoding = EncodingChoice::kAuto);

    // Counts the bytes of `name` into m_charTable and numbers the columns (ColumnCount). Failed
    // when the name is empty or the file cannot be read, with the file problem (the table then
    // stays as it was, or is left reset after a read error), and "Onvoldoende geheugen" when
    // memory runs out. An empty file leaves every count and column 0 and the report as it was.
    // Otherwise Report mode replaces the report with the table; Columns mode leaves the report
    // and the percentages as they were.
    CommandResult CountCharacters(const std::string& name, CountMode mode,
                                  EncodingChoice encoding = EncodingChoice::kAuto);

    // The columns of the last count: the distinct byte values above kLastInvisibleByte that
    // occur in the file (0 for an empty file or one that could not be counted).
    int ColumnCount() const { return m_nColumns; }

    CharTable m_charTable{};

    // How the last count read the file. In UTF-8 mode m_characters holds one row per character
    // that occurs, in code-point order (nCode the code point), with its columns: the characters
    // above the blank, numbered in that order; m_charTable then holds the file's byte counts.
    TextEncoding m_textMode = TextEncoding::kBytes;
    std::vector<CharFreqEntry> m_characters;

private:
    void ResetTable();
    int NumberColumns();
    void SetPercentages();
    void ListReport(const std::string& name);

    CommandResult Count(const std::string& name, CountMode mode);
    CommandResult ReportCharacters(const std::string& name, CountMode mode, const Utf8CharCounts& characters);

    Operations m_ops;
    int m_nColumns = 0;
    EncodingChoice m_encoding = EncodingChoice::kAuto;
};

}  // namespace ft
