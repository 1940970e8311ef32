// Fuzzes the merge of two sorted files. The input's first line is a flag byte and a key text;
// the rest is A, then a byte 0x1E, then B. Flag bits: 0..2 the merge code (1 + bits mod 5),
// 3 descending, 6 take A and B as they are (else each is first sorted on the keys, keeping
// its line ends and whether it ends in a newline).
// C, the six counts, the status and an order error's warning must be those of a plain
// rendering of the merge, one record at a time; a merge that stops at an order error makes no C.
// Where A and B are valid UTF-8 and one holds a character of two or more bytes, the key
// positions count code points: that rendering is tests/support/plainmerge's.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/format.h"
#include "framework/recording.h"
#include "fuzzsupport.h"
#include "sortmerge/merge.h"
#include "support/codepointkeys.h"
#include "support/plainmerge.h"
#include "support/referencesort.h"

namespace ft::fuzz {
namespace {

constexpr char kSeparator = '\x1e';
constexpr size_t kShownBytes = 200;  // a longer record is cut in an order error's message

struct Expected {
    bool done = true;
    std::string c;
    std::vector<std::string> report;
    std::string warning;
};

struct Input {
    std::vector<std::string> records;
    std::string name;
    size_t next = 0;
    long read = 0;
    long equal = 0;
    std::string current;
    bool exhausted = false;
};

// A record as an order error shows it: cut after 200 bytes (its newline not counted).
std::string Shown(const std::string& record) {
    if (record.size() - 1 <= kShownBytes) return record;
    return record.substr(0, kShownBytes) + "...\n";
}

class ReferenceMerge {
public:
    ReferenceMerge(const KeySet& keys, int code, Input& a, Input& b) : m_keys(keys), m_code(code), m_a(a), m_b(b) {}

    // The merge loop; false after an order error.
    bool Run() {
        if (!ReadNext(m_a) || !ReadNext(m_b)) return false;
        while (!m_a.exhausted || !m_b.exhausted) {
            const int d = m_a.exhausted ? 1 : m_b.exhausted ? -1 : m_keys.CompareRecords(m_a.current, m_b.current);
            if (d < 0) {
                if (m_code == 1 || m_code == 2 || m_code == 4 || m_code == 5) Write(m_a.current);
                if (!ReadNext(m_a)) return false;
                ++m_takenA;
            } else if (d > 0) {
                if (m_code == 2 || m_code == 4 || m_code == 5) Write(m_b.current);
                if (!ReadNext(m_b)) return false;
                ++m_takenB;
            } else {
                if (m_code == 3 || m_code == 5) Write(m_a.current);
                if (m_code == 4 || m_code == 5) Write(m_b.current);
                if (!ReadNext(m_a) || !ReadNext(m_b)) return false;
                ++m_equalPairs;
            }
        }
        return true;
    }

    std::vector<std::string> Counts() const {
        return {Format("Aantal records A: %ld, waarvan gelijk: %ld", m_a.read, m_a.equal),
                Format("Aantal records B: %ld, waarvan gelijk: %ld", m_b.read, m_b.equal),
                Format("Aantal records C: %ld", static_cast<long>(m_c.size())),
                Format("%6ld uit bestand A", m_takenA),
                Format("%6ld uit bestand B", m_takenB),
                Format("%6ld gelijken uit bestand A en bestand B", m_equalPairs)};
    }

    const std::vector<std::string>& C() const { return m_c; }
    const std::string& Error() const { return m_error; }

private:
    bool ReadNext(Input& in) {
        if (in.next == in.records.size()) {
            in.exhausted = true;
            return true;
        }
        const std::string& line = in.records[in.next++];
        ++in.read;
        if (in.read > 1) {
            const int order = m_keys.CompareRecords(line, in.current);
            if (order < 0) {
                m_error =
                    Format("Volgordefout record %ld\n", in.read) + Shown(in.current) + Shown(line) + "\n" + in.name;
                return false;
            }
            if (order == 0) ++in.equal;
        }
        in.current = line;
        return true;
    }
    void Write(const std::string& record) { m_c.push_back(record); }

    const KeySet& m_keys;
    int m_code;
    Input& m_a;
    Input& m_b;
    std::vector<std::string> m_c;
    long m_takenA = 0;
    long m_takenB = 0;
    long m_equalPairs = 0;
    std::string m_error;
};

// C's line end: A's first, or B's where A has none.
LineEnd LineEndOfC(std::string_view a, std::string_view b) {
    if (a.find('\n') != std::string_view::npos) return FirstLineEndOf(a);
    return FirstLineEndOf(b);
}

Expected ReferenceMergeFiles(const MergeOptions& options, std::string_view a, std::string_view b) {
    Expected expected;
    KeySet keys;
    keys.m_nSortOrder = options.m_nSortOrder;
    std::string keyReason;
    if (keys.ParseKeyPositions(options.m_strKeyPositions, keyReason) != 0) {
        expected.done = false;
        expected.warning = "Sorteersleutel fout\n" + keyReason;
        return expected;
    }
    Input inA;
    inA.records = TextRecords(a);
    inA.name = options.m_strFileA;
    Input inB;
    inB.records = TextRecords(b);
    inB.name = options.m_strFileB;
    ReferenceMerge merge(keys, options.m_nMergeCode, inA, inB);
    expected.done = merge.Run();
    expected.c = Written(merge.C(), LineEndOfC(a, b));
    if (expected.done) expected.report = merge.Counts();
    else expected.warning = merge.Error();
    return expected;
}

// The file's records sorted on the keys, in the file's own line ends, ending in a newline only
// where the file did.
// With `characters` the key positions count code points.
std::string Sorted(const KeySet& keys, std::string_view file, bool characters) {
    const std::vector<std::string> read = TextRecords(file);
    if (read.empty()) return std::string(file);
    std::vector<std::string_view> records(read.begin(), read.end());
    if (characters) {
        test::ReferenceQuickSort<test::CodePointOrder>(test::CodePointOrder(keys), records)
            .Sort(0, static_cast<long>(records.size()) - 1);
    } else {
        test::ReferenceQuickSort(keys, records).Sort(0, static_cast<long>(records.size()) - 1);
    }
    const LineEnd lineEnd = FirstLineEndOf(file);
    std::string text = Written(records, lineEnd);
    if (file.back() != '\n') text.resize(text.size() - (lineEnd == LineEnd::CRLF ? 2 : 1));
    return text;
}

}  // namespace
}  // namespace ft::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace ft::fuzz;
    const Header header = ReadHeader(std::string_view(reinterpret_cast<const char*>(data), size));
    ft::MergeOptions options;
    options.m_nMergeCode = 1 + static_cast<int>(header.flags & 7) % 5;
    options.m_nSortOrder = (header.flags & 8) != 0 ? ft::kDescending : ft::kAscending;
    options.m_strKeyPositions = header.keys;
    options.m_strFileA = ScratchFile("a");
    options.m_strFileB = ScratchFile("b");
    options.m_strFileC = ScratchFile("c");
    const size_t separator = header.body.find(kSeparator);
    std::string a(header.body.substr(0, separator));
    std::string b(separator == std::string_view::npos ? std::string_view() : header.body.substr(separator + 1));
    ft::KeySet keys;
    keys.m_nSortOrder = options.m_nSortOrder;
    const auto valid = [](std::string_view text) { return ft::test::DecodeCodePoints(text).has_value(); };
    const bool characters = valid(a) && valid(b) && (ft::test::ReadsAsCharacters(a) || ft::test::ReadsAsCharacters(b));
    if ((header.flags & 0x40) == 0 && keys.ParseKeyPositions(header.keys) == 0) {
        a = Sorted(keys, a, characters);
        b = Sorted(keys, b, characters);
    }
    ft::test::WriteBytes(options.m_strFileA, a);
    ft::test::WriteBytes(options.m_strFileB, b);
    std::filesystem::remove(options.m_strFileC);

    Expected expected = ReferenceMergeFiles(options, a, b);
    if (characters && keys.ParseKeyPositions(header.keys) == 0) {
        const ft::test::PlainMergeResult plain =
            ft::test::PlainMerge(a, b, header.keys, options.m_nSortOrder, options.m_nMergeCode, options.m_strFileA,
                                 options.m_strFileB, ft::test::PlainKeys::kCodePoints);
        expected = Expected{plain.done, plain.c, plain.report, plain.warning};
    }
    ft::RecordingOperations rec;
    ft::FileMerger merger(rec.ops, options);
    const ft::CommandResult result = merger.RunMerge();
    Check(result.Failed() == !expected.done, "outcome");
    Check(result.status == std::string(expected.done ? ft::kMergeDone : ft::kMergeAborted), "status");
    if (expected.done) {
        Check(!result.warning, "no warning after a merge to the end");
    } else {
        Check(result.warning && result.warning->caption == "Oei" && result.warning->text == expected.warning,
              "warning");
    }
    Check(rec.report.lines == expected.report, "the six counts");
    // C is made only by a merge that ran to its end.
    if (expected.done) Check(ft::test::ReadBytes(options.m_strFileC) == expected.c, "C");
    else Check(!ft::test::Exists(options.m_strFileC), "no C after a refusal or an order error");
    Check(ft::test::ReadBytes(options.m_strFileA) == a && ft::test::ReadBytes(options.m_strFileB) == b,
          "A and B stay as they were");
    return 0;
}
