// Fuzzes the file sort. The input's first line is a flag byte and a key text; the rest is the
// file. Flag bits: 0 descending, 1 "Gelijke records weglaten", 2 "Gelijke sleutel weglaten",
// 3 "Toon gelijke"; bits 7..4 equal to 0100 (the bytes @, A..O) repeat the file's records until
// there are enough of them for the sort to share its table between two threads.
// The sort runs with one thread, or with two for so many records. Its output, report, counts and status must be
// those of a plain rendering: the records as text mode reads them, ordered by the quicksort's
// steps, written without the records that equal their predecessor as the options say. A file
// of valid UTF-8 with a character of two or more bytes is ordered with the key positions
// counted in code points (tests/support/codepointkeys.h), its byte-order mark left out of the
// first record's keys and written with it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/recording.h"
#include "fuzzsupport.h"
#include "sortmerge/filesort.h"
#include "support/codepointkeys.h"
#include "support/referencesort.h"

namespace ft::fuzz {
namespace {

// Above the size from which the sort shares its table between two threads.
constexpr size_t kManyRecords = (1 << 16) + 1;

struct Expected {
    const char* failure = nullptr;  // the status text of a sort that fails; null when it sorts
    std::string output;
    std::vector<std::string> report;
    std::int64_t records = 0;
    std::int64_t leftOut = 0;
    // Under the whole record as the key, records equal to the first one without its byte-order
    // mark are the same to the sort, which of them keeps its place (and so the mark) is not
    // seen by the steps: output and report are compared without the marks.
};

std::string TrimmedOfWhiteSpace(std::string text) {
    while (!text.empty() && (text.back() == ' ' || (text.back() >= '\t' && text.back() <= '\r'))) text.pop_back();
    return text;
}

Expected ReferenceSort(const SortOptions& options, const std::string& keyText, std::string_view file) {
    Expected expected;
    KeySet keys;
    keys.m_nSortOrder = options.m_nSortOrder;
    if (keys.ParseKeyPositions(keyText) != 0) {
        expected.failure = kSortBadKeys;
        return expected;
    }
    // An empty file sorts to an empty output.
    std::vector<std::string> read = TextRecords(file);
    const bool characters = test::ReadsAsCharacters(file);
    const std::string bom = "\xEF\xBB\xBF";
    // Under a key text a byte-order mark before the first record is left out of its keys.
    const bool leftOutBom = characters && !keys.IsWholeRecord() && !read.empty() && read[0].starts_with(bom);
    if (leftOutBom) read[0].erase(0, bom.size());
    const test::CodePointOrder codePoints(keys);
    const auto compare = [&](std::string_view a, std::string_view b) {
        return characters ? codePoints(a, b) : keys.CompareRecords(a, b);
    };
    std::vector<std::string_view> records(read.begin(), read.end());
    if (!records.empty()) {
        test::ReferenceQuickSort<decltype(compare)>(compare, records).Sort(0, static_cast<long>(records.size()) - 1);
    }
    std::vector<std::string> kept;
    for (size_t k = 0; k < records.size(); ++k) {
        const bool leftOut = k > 0 && ((options.m_bSkipEqualKeys && compare(records[k], records[k - 1]) == 0) ||
                                       (options.m_bSkipEqualRecords && records[k] == records[k - 1]));
        const std::string line =
            (leftOutBom && records[k].data() == read[0].data() ? bom : "") + std::string(records[k]);
        if (!leftOut) {
            kept.push_back(line);
            continue;
        }
        ++expected.leftOut;
        if (options.m_bShowEqual) expected.report.push_back(TrimmedOfWhiteSpace(line));
    }
    expected.records = static_cast<std::int64_t>(records.size());
    expected.output = Written(kept, FirstLineEndOf(file));
    return expected;
}

// The file with its records repeated until there are enough of them for two threads.
std::string Repeated(std::string_view file) {
    std::vector<std::string> lines = SplitLines(file, false);
    if (lines.empty()) return std::string(file);
    if (lines.back().back() != '\n') lines.back() += '\n';
    std::string text;
    for (size_t n = 0; n < kManyRecords; ++n) text += lines[n % lines.size()];
    return text;
}

}  // namespace
}  // namespace ft::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace ft::fuzz;
    const Header header = ReadHeader(std::string_view(reinterpret_cast<const char*>(data), size));
    ft::SortOptions options;
    options.m_nSortOrder = (header.flags & 1) != 0 ? ft::kDescending : ft::kAscending;
    options.m_bSkipEqualRecords = (header.flags & 2) != 0;
    options.m_bSkipEqualKeys = (header.flags & 4) != 0;
    options.m_bShowEqual = (header.flags & 8) != 0;
    const bool many = (header.flags & 0xF0) == 0x40;
    const std::string file = many ? Repeated(header.body) : std::string(header.body);

    const std::string in = ScratchFile("in");
    const std::string out = ScratchFile("out");
    ft::test::WriteBytes(in, file);
    const Expected expected = ReferenceSort(options, header.keys, file);
    std::filesystem::remove(out);
    ft::RecordingOperations rec;
    ft::FileSorter sorter(rec.ops, options);
    sorter.SetThreads(many ? 2 : 1);
    const ft::CommandResult result = sorter.SortFile(in, out, header.keys);
    Check(result.Failed() == (expected.failure != nullptr), "outcome");
    Check(ft::test::ReadBytes(in) == file, "the input stays as it was");
    if (result.Failed()) {
        Check(result.status == expected.failure, "status");
        Check(!ft::test::Exists(out), "no output after a failure");
        Check(rec.report.lines.empty(), "no report after a failure");
        return 0;
    }
    Check(ft::test::ReadBytes(out) == expected.output, "output");
    Check(rec.report.lines == expected.report, "report");
    Check(sorter.m_nRecordCount == expected.records, "records counted");
    Check(sorter.m_nEqualCount == expected.leftOut, "records left out");
    Check(
        !rec.progress.positions.empty() && rec.progress.positions.front() == 0 && rec.progress.positions.back() == 100,
        "progress from 0 to 100");
    return 0;
}
