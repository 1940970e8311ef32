#include "texttools/charfrequency.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "framework/format.h"
#include "textio/encoding.h"
#include "textio/inputfile.h"
#include "texttools/utf8counts.h"

namespace ft {

namespace {

constexpr size_t kReadBlock = 1 << 18;

// A byte's label in the report: the byte itself where it is a visible character, its two
// hexadecimal digits otherwise.
std::string ByteLabel(int byte) {
    if (byte > static_cast<int>(kLastInvisibleByte) && byte <= 127) return Format("  %c", byte);
    return Format(" %02x", byte);
}

// A share in whole percent, truncated as integer division does (one in three is 33), held as
// the double the report prints.
double WholePercent(std::int64_t count, std::int64_t total) {
    const std::int64_t percent = count * 100 / total;
    return static_cast<double>(percent);
}

// Counts of the 256 byte values. A block is counted eight bytes at a time into eight partial
// tables, one per byte of the eight, so that a run of equal bytes does not make every increment
// wait for the one before it; the partial counts of a block (less than 2^32 each) are then
// added to the totals.
class ByteCounts {
public:
    void Add(const unsigned char* bytes, size_t size) {
        size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, sizeof word);
            ++m_parts[0][word & 255];
            ++m_parts[1][(word >> 8) & 255];
            ++m_parts[2][(word >> 16) & 255];
            ++m_parts[3][(word >> 24) & 255];
            ++m_parts[4][(word >> 32) & 255];
            ++m_parts[5][(word >> 40) & 255];
            ++m_parts[6][(word >> 48) & 255];
            ++m_parts[7][word >> 56];
        }
        for (; i < size; ++i) ++m_parts[0][bytes[i]];
        for (int byte = 0; byte < 256; ++byte) {
            for (auto& part : m_parts) m_totals[byte] += part[byte];
        }
        std::memset(m_parts, 0, sizeof m_parts);
    }

    std::int64_t Count(int byte) const { return static_cast<std::int64_t>(m_totals[byte]); }

private:
    std::uint32_t m_parts[8][256] = {};
    std::uint64_t m_totals[256] = {};
};

// Reads the whole file into `counts`, and its characters into `characters` unless it is read
// as bytes whatever it holds. False on a read error (the file's Error() says which).
bool CountFile(InputFile& file, ByteCounts& counts, Utf8CharCounts* characters) {
    std::vector<char> block(kReadBlock);
    for (;;) {
        const std::int64_t got = file.Read(block.data(), block.size());
        if (got < 0) return false;
        if (got == 0) return true;
        counts.Add(reinterpret_cast<const unsigned char*>(block.data()), static_cast<size_t>(got));
        if (characters != nullptr) characters->Add(std::string_view(block.data(), static_cast<size_t>(got)));
    }
}

// A character's label in UTF-8 mode: as a byte's below 127, in hexadecimal from 127 to 159 (the
// control characters), the character itself from U+00A0 up.
std::string CharacterLabel(char32_t code) {
    if (code >= 0x7F && code < 0xA0) return Format(" %02x", static_cast<unsigned>(code));
    if (code < 0x7F) return ByteLabel(static_cast<int>(code));
    char bytes[4];
    return "  " + std::string(bytes, static_cast<size_t>(EncodeUtf8(code, bytes)));
}

}  // namespace

CharFrequency::CharFrequency(const Operations& ops) : m_ops(ops) { ResetTable(); }

CommandResult CharFrequency::RunCharFrequency(const std::string& name, EncodingChoice encoding) {
    return CountCharacters(name, CountMode::Report, encoding);
}

CommandResult CharFrequency::CountCharacters(const std::string& name, CountMode mode, EncodingChoice encoding) {
    m_nColumns = 0;
    m_encoding = encoding;
    try {
        return Count(name, mode);
    } catch (const std::bad_alloc&) {
        return CommandResult::OutOfMemory();
    }
}

CommandResult CharFrequency::Count(const std::string& name, CountMode mode) {
    if (name.empty()) return CommandResult::FileFailed(name, ENOENT);
    InputFile file;
    if (!file.Open(name, m_ops.specialFiles)) return CommandResult::FileFailed(name, file.Error());
    file.StopWhen(m_ops.stop);
    ResetTable();
    m_characters.clear();
    m_textMode = TextEncoding::kBytes;
    ByteCounts counts;
    Utf8CharCounts characters;
    const bool countCharacters = m_encoding != EncodingChoice::kBytes;
    if (!CountFile(file, counts, countCharacters ? &characters : nullptr)) {
        if (m_ops.stop.StopRequested()) return CommandResult::Stopped();
        return CommandResult::FileFailed(name, file.Error());
    }
    for (int byte = 0; byte < kCharTotals; ++byte) m_charTable[byte].nCount = counts.Count(byte);
    if (countCharacters) {
        const bool valid = characters.Finish();
        if (m_encoding == EncodingChoice::kUtf8 && !valid) {
            ResetTable();
            return NotUtf8Refusal(name);
        }
        m_textMode = ModeFor(m_encoding, valid, characters.HasMultibyte());
    }
    if (m_textMode == TextEncoding::kUtf8) return ReportCharacters(name, mode, characters);
    m_nColumns = NumberColumns();
    if (m_charTable[kCharTotals].nCount == 0 || mode != CountMode::Report) return CommandResult::Done();
    SetPercentages();
    ListReport(name);
    return CommandResult::Done();
}

// UTF-8 mode: one row per character that occurs, plain ASCII from the byte counts, then the
// totals row; columns and percentages as for bytes.
CommandResult CharFrequency::ReportCharacters(const std::string& name, CountMode mode,
                                              const Utf8CharCounts& characters) {
    for (int byte = 0; byte < 0x80; ++byte) {
        if (m_charTable[byte].nCount > 0) m_characters.push_back({byte, m_charTable[byte].nCount, 0, 0.0});
    }
    for (const auto& [code, count] : characters.Multibyte()) {
        m_characters.push_back({static_cast<std::int32_t>(code), count, 0, 0.0});
    }
    std::int64_t total = 0;
    for (CharFreqEntry& entry : m_characters) {
        if (entry.nCode > static_cast<std::int32_t>(kLastInvisibleByte)) entry.nColumn = m_nColumns++;
        total += entry.nCount;
    }
    if (total == 0 || mode != CountMode::Report) return CommandResult::Done();
    for (CharFreqEntry& entry : m_characters) entry.dPercent = WholePercent(entry.nCount, total);

    ReportBox& report = m_ops.report;
    report.ResetContent();
    report.AddString(Format("Frequentie tekens bestand %s", name.c_str()));
    report.AddString("");
    for (const CharFreqEntry& entry : m_characters) {
        report.AddString(Format("%s: %8ld %5.1f", CharacterLabel(static_cast<char32_t>(entry.nCode)).c_str(),
                                static_cast<long>(entry.nCount), entry.dPercent));
    }
    report.AddString("");
    report.AddString(Format("All: %8ld %5.1f", static_cast<long>(total), 100.0));
    return CommandResult::Done();
}

int CharFrequency::CountColumns(std::string_view bytes, TextEncoding mode) {
    if (mode == TextEncoding::kBytes) return CountColumns(bytes);
    ResetTable();
    m_characters.clear();
    m_nColumns = 0;
    m_textMode = mode;
    Utf8CharCounts characters;
    ByteCounts counts;
    for (size_t at = 0; at < bytes.size(); at += kReadBlock) {
        const std::string_view block = bytes.substr(at, kReadBlock);
        counts.Add(reinterpret_cast<const unsigned char*>(block.data()), block.size());
        characters.Add(block);
    }
    for (int byte = 0; byte < kCharTotals; ++byte) m_charTable[byte].nCount = counts.Count(byte);
    ReportCharacters({}, CountMode::Columns, characters);
    return m_nColumns;
}

int CharFrequency::CountColumns(std::string_view bytes) {
    m_characters.clear();
    m_textMode = TextEncoding::kBytes;
    ResetTable();
    ByteCounts counts;
    for (size_t at = 0; at < bytes.size(); at += kReadBlock) {
        const size_t block = std::min(kReadBlock, bytes.size() - at);
        counts.Add(reinterpret_cast<const unsigned char*>(bytes.data() + at), block);
    }
    for (int byte = 0; byte < kCharTotals; ++byte) m_charTable[byte].nCount = counts.Count(byte);
    m_nColumns = NumberColumns();
    return m_nColumns;
}

void CharFrequency::ResetTable() {
    for (int i = 0; i < kCharTableSize; ++i) {
        m_charTable[i].nCode = i;
        m_charTable[i].nCount = 0;
        m_charTable[i].nColumn = 0;
    }
}

// Gives each occurring byte above the blank the next column, in increasing byte order, and adds
// up the total. Returns the number of columns.
int CharFrequency::NumberColumns() {
    int columns = 0;
    std::int64_t total = 0;
    for (int byte = 0; byte < kCharTotals; ++byte) {
        CharFreqEntry& entry = m_charTable[byte];
        if (byte > static_cast<int>(kLastInvisibleByte) && entry.nCount > 0) entry.nColumn = columns++;
        total += entry.nCount;
    }
    m_charTable[kCharTotals].nCount = total;
    return columns;
}

// Whole percentages, truncated as integer division does; the totals row shows 100.
void CharFrequency::SetPercentages() {
    const std::int64_t total = m_charTable[kCharTotals].nCount;
    for (int byte = 0; byte < kCharTotals; ++byte) {
        m_charTable[byte].dPercent = WholePercent(m_charTable[byte].nCount, total);
    }
    m_charTable[kCharTotals].dPercent = 100.0;
}

void CharFrequency::ListReport(const std::string& name) {
    ReportBox& report = m_ops.report;
    report.ResetContent();
    report.AddString(Format("Frequentie tekens bestand %s", name.c_str()));
    report.AddString("");
    for (int byte = 0; byte < kCharTotals; ++byte) {
        const CharFreqEntry& entry = m_charTable[byte];
        if (entry.nCount == 0) continue;
        report.AddString(
            Format("%s: %8ld %5.1f", ByteLabel(byte).c_str(), static_cast<long>(entry.nCount), entry.dPercent));
    }
    report.AddString("");
    const CharFreqEntry& totals = m_charTable[kCharTotals];
    report.AddString(Format("All: %8ld %5.1f", static_cast<long>(totals.nCount), totals.dPercent));
}

}  // namespace ft
