// Fuzzes the diacritics folding. The input's first three bytes say how the file is laid out:
//   byte 0: bit 0 padding, bit 1 CR LF padding lines, bit 2 no output name (the default one)
//   byte 1: with padding, how many bytes of the rest stand before the end of the folding's
//     first read block, so that a CR LF, a line end that changes or an accented letter falls
//     across the block boundary
//   byte 2: the length of the padding lines (0: the padding is one line without a newline)
// The rest is the file after the padding. The output, the report and the two counts must be
// those of a plain version that goes line by line: every byte of the folding table becomes its
// plain letter (in a file that is valid UTF-8 with a multibyte character: every character
// U+00C0-U+00FF of the table), and every line end the file's first one, as text mode reads and
// writes them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/format.h"
#include "framework/recording.h"
#include "fuzzsupport.h"
#include "texttools/diacritics.h"
#include "texttools/foldtable.h"

namespace ft::fuzz {
namespace {

constexpr size_t kHeaderSize = 3;

struct Plan {
    bool defaultOutput = false;
    std::string bytes;
};

Plan MakePlan(std::string_view input) {
    Plan plan;
    const auto byte = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(input[i])); };
    const bool crLf = (byte(0) & 2) != 0;
    plan.defaultOutput = (byte(0) & 4) != 0;
    const size_t padding = (byte(0) & 1) != 0 ? DiacriticsFolder::kReadBlockBytes - byte(1) : 0;
    const size_t lineLength = byte(2);
    plan.bytes.reserve(padding + input.size());
    while (plan.bytes.size() < padding) {
        const size_t room = padding - plan.bytes.size();
        if (lineLength == 0 || room <= lineLength + 2) {
            plan.bytes.append(room, 'p');
            break;
        }
        plan.bytes.append(lineLength, 'p');
        plan.bytes += crLf ? "\r\n" : "\n";
    }
    plan.bytes.append(input.substr(kHeaderSize));
    return plan;
}

// The plain letter of an accented byte of the table, or the byte itself: looked up in a map
// made once from the table's two rows of letters.
char Folded(char byte) {
    static const std::array<char, 256> folded = [] {
        std::array<char, 256> map{};
        for (size_t b = 0; b < map.size(); ++b) {
            const size_t at = kAccentedLetters.find(static_cast<char>(b));
            map[b] = at == std::string_view::npos ? static_cast<char>(b) : kPlainLetters[at];
        }
        return map;
    }();
    return folded[static_cast<unsigned char>(byte)];
}

struct Expected {
    std::string output;
    std::int64_t records = 0;
    std::int64_t changed = 0;
};

// Line by line: each line's bytes folded, then the file's first line end where the line had one
// (CR LF or LF, whichever the line itself ends in); a last line without one is copied as it is.
// The line ends hold no letter, so the bytes folded are those changed in the lines.
// In UTF-8 mode a line's code points are folded instead: those of the table's bytes (U+00C0-U+00FF)
// become their plain letters.
Expected ReferenceFold(std::string_view file, bool utf8) {
    Expected expected;
    expected.output.reserve(2 * file.size());
    const size_t first = file.find('\n');
    const bool crLfOutput = first != std::string_view::npos && EndsInCrLf(file.data(), file.data() + first);
    for (size_t start = 0; start < file.size();) {
        ++expected.records;
        const size_t newline = file.find('\n', start);
        const size_t end = newline == std::string_view::npos ? file.size() : newline;
        const bool crLf = newline != std::string_view::npos && EndsInCrLf(file.data() + start, file.data() + newline);
        const std::string_view line = file.substr(start, end - start - (crLf ? 1 : 0));
        if (utf8) {
            std::u32string codes = ft::test::Decoded(std::string(line));
            for (char32_t& code : codes) {
                if (code < 0xC0 || code > 0xFF) continue;
                const char plain = Folded(static_cast<char>(code));
                if (static_cast<unsigned char>(plain) == code) continue;
                code = static_cast<unsigned char>(plain);
                ++expected.changed;
            }
            expected.output += ft::test::Encoded(codes);
        } else {
            const size_t from = expected.output.size();
            expected.output.append(line);
            for (size_t i = from; i < expected.output.size(); ++i) {
                const char plain = Folded(expected.output[i]);
                expected.changed += plain != expected.output[i] ? 1 : 0;
                expected.output[i] = plain;
            }
        }
        if (newline == std::string_view::npos) break;
        expected.output += crLfOutput ? "\r\n" : "\n";
        start = newline + 1;
    }
    return expected;
}

}  // namespace
}  // namespace ft::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace ft::fuzz;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.size() < kHeaderSize) return 0;
    const Plan plan = MakePlan(input);
    const std::string in = ScratchFile("woorden.txt");
    const std::string out = plan.defaultOutput ? in + "d" : ScratchFile("gevouwen.txt");
    ClearScratchFolder();
    ft::test::WriteBytes(in, plan.bytes);

    const Expected expected = ReferenceFold(plan.bytes, ReadsAsUtf8(plan.bytes));
    ft::RecordingOperations rec;
    ft::DiacriticsFolder folder(rec.ops);
    const ft::CommandResult result = folder.RunDiacritics(in, plan.defaultOutput ? std::string() : out);
    Check(!result.Failed() && !result.warning, "the folding succeeds");
    Check(ft::test::ReadBytes(out) == expected.output, "output");
    Check(folder.m_nRecords == expected.records, "records counted");
    Check(folder.m_nChanged == expected.changed, "bytes folded");
    const std::vector<std::string> report = {
        "Invoer: " + in, "Uitvoer: " + out, ft::Format("Aantal records: %ld", static_cast<long>(expected.records)),
        ft::Format("Aantal gewijzigde diakritische tekens: %ld", static_cast<long>(expected.changed))};
    Check(rec.report.lines == report, "report");
    Check(ft::test::ReadBytes(in) == plan.bytes, "the input stays as it was");
    Check(ScratchFileNames().size() == 2, "no temporary file is left");
    return 0;
}
