// Fuzzes the split by record length. The input's first byte is the maximum length (0 to 127,
// which the split keeps within 2..99); the rest is the file. The split must leave exactly one
// file per length that occurs, each holding the lines of that length (the longer ones in the
// maximum's file) in file order, written with the file's first line end: every line in one file,
// none lost or doubled. Its report must count them, ten lengths at a time in order of first
// occurrence, each ten in increasing length. A file that is valid UTF-8 with a multibyte
// character is measured in characters.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/format.h"
#include "framework/recording.h"
#include "fuzzsupport.h"
#include "texttools/split.h"

namespace ft::fuzz {
namespace {

constexpr char kInputName[] = "woorden.txt";

struct Expected {
    std::map<int, std::vector<std::string>> linesOf;  // the records of each length, in file order
    std::vector<int> firstSeen;                       // the lengths in order of their first line
};

Expected ReferenceSplit(std::string_view file, int maxLength) {
    Expected expected;
    const bool utf8 = ReadsAsUtf8(file);
    bool firstLine = true;
    for (std::string& line : SplitLines(file, true)) {
        const std::string_view text =
            std::string_view(line).substr(0, line.back() == '\n' ? line.size() - 1 : line.size());
        // In UTF-8 mode the length is in characters, a byte-order mark not counted.
        const size_t bytes = utf8 ? CodesOf(text, firstLine).size() : text.size();
        firstLine = false;
        const int length = static_cast<int>(std::min(bytes, static_cast<size_t>(maxLength)));
        std::vector<std::string>& lines = expected.linesOf[length];
        if (lines.empty()) expected.firstSeen.push_back(length);
        lines.push_back(std::move(line));
    }
    return expected;
}

std::string OutputName(int length) { return Format("woorden%02d.doc", length); }

std::vector<std::string> ExpectedReport(const Expected& expected, const std::string& input) {
    std::vector<std::string> report = {"Splitsen " + input};
    for (size_t pass = 0; pass < expected.firstSeen.size(); pass += 10) {
        const auto first = expected.firstSeen.begin() + static_cast<std::ptrdiff_t>(pass);
        std::vector<int> lengths(
            first, first + static_cast<std::ptrdiff_t>(std::min<size_t>(10, expected.firstSeen.size() - pass)));
        std::sort(lengths.begin(), lengths.end());
        for (const int length : lengths) {
            report.push_back(Format("Aantal records lengte %2d: %6ld", length,
                                    static_cast<long>(expected.linesOf.at(length).size())));
        }
    }
    report.emplace_back("Klaar");
    return report;
}

}  // namespace
}  // namespace ft::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace ft::fuzz;
    if (size == 0) return 0;
    const int asked = data[0] & 0x7F;
    const int maxLength = std::clamp(asked, ft::kSplitMinLength, ft::kSplitMaxLength);
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string in = ScratchFile(kInputName);
    ClearScratchFolder();
    ft::test::WriteBytes(in, file);

    const Expected expected = ReferenceSplit(file, maxLength);
    ft::RecordingOperations rec;
    ft::LengthSplitter splitter(rec.ops);
    const ft::CommandResult result = splitter.RunSplit(in, asked);
    Check(!result.Failed() && !result.warning, "the split succeeds");
    Check(rec.report.lines == ExpectedReport(expected, in), "report");

    std::vector<std::string> names = {kInputName};
    const ft::LineEnd lineEnd = FirstLineEndOf(file);
    for (const auto& [length, lines] : expected.linesOf) {
        names.push_back(OutputName(length));
        Check(ft::LengthSplitter::OutputName(in, length) == ScratchFile(names.back()), "output name");
        Check(ft::test::ReadBytes(ScratchFile(names.back())) == Written(lines, lineEnd), "a length's file");
    }
    std::sort(names.begin(), names.end());
    Check(ScratchFileNames() == names, "a file for each length that occurs, and no other");
    Check(ft::test::ReadBytes(in) == file, "the input stays as it was");
    return 0;
}
