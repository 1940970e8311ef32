// Fuzzes the line reader in text and binary mode. The input's first five bytes say how to read:
//   byte 0: bit 0 binary mode, bit 1 CR LF padding lines, bits 2..4 the most lines per block,
//     bit 5 padding
//   bytes 1, 2: with padding, how many bytes of it go before the rest (times 4, so up to
//     256 KB), which moves the rest across the reader's block boundaries
//   byte 3: the length of the padding lines (0: the padding is one line without a newline)
//   byte 4: which calls read: bit k (k cycling) picks ReadBlock over ReadLine
// The rest is the file after the padding. Every byte must come back, in lines that end exactly
// at the newlines (a CR LF read as one newline in text mode only), with the right positions,
// whatever the block boundaries; a block's lines must stay intact while the block lives.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzzsupport.h"
#include "textio/linereader.h"

namespace ft::fuzz {
namespace {

constexpr size_t kHeaderSize = 5;
constexpr size_t kMaxLinesChoices[] = {1, 2, 3, 7, 64, 1000, 8192, 1u << 20};

struct Plan {
    TextMode mode = TextMode::Text;
    size_t maxLines = 1;
    unsigned calls = 0;
    std::string bytes;
};

Plan MakePlan(std::string_view input) {
    Plan plan;
    const auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(input[i])); };
    plan.mode = (byte(0) & 1) != 0 ? TextMode::Binary : TextMode::Text;
    const bool crlf = (byte(0) & 2) != 0;
    plan.maxLines = kMaxLinesChoices[(byte(0) >> 2) & 7];
    const size_t padding = (byte(0) & 0x20) != 0 ? (byte(1) | byte(2) << 8) * 4 : 0;
    const size_t lineLength = byte(3);
    plan.calls = byte(4);
    while (plan.bytes.size() < padding) {
        if (lineLength == 0) {
            plan.bytes.append(padding, 'p');
            break;
        }
        plan.bytes.append(lineLength, 'p');
        plan.bytes += crlf ? "\r\n" : "\n";
    }
    plan.bytes.append(input.substr(kHeaderSize));
    return plan;
}

// Where each line of the file ends, after its newline.
std::vector<std::uint64_t> LineEnds(std::string_view bytes) {
    std::vector<std::uint64_t> ends;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t newline = bytes.find('\n', start);
        start = newline == std::string_view::npos ? bytes.size() : newline + 1;
        ends.push_back(start);
    }
    return ends;
}

// Whether `line` is the line of `bytes` from `begin` to `end` as the mode reads it: in text
// mode a CR right before the newline is left out.
bool IsLine(std::string_view line, std::string_view bytes, std::uint64_t begin, std::uint64_t end, TextMode mode) {
    const std::string_view raw = bytes.substr(begin, end - begin);
    if (mode == TextMode::Text && raw.size() >= 2 && raw.ends_with("\r\n")) {
        return line.size() == raw.size() - 1 && line.back() == '\n' &&
               line.substr(0, line.size() - 1) == raw.substr(0, raw.size() - 2);
    }
    return line == raw;
}

}  // namespace
}  // namespace ft::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace ft::fuzz;
    using ft::LineBlock;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.size() < kHeaderSize) return 0;
    const Plan plan = MakePlan(input);
    const std::string path = ScratchFile("lines");
    ft::test::WriteBytes(path, plan.bytes);
    const std::vector<std::uint64_t> ends = LineEnds(plan.bytes);
    const auto isLine = [&](std::string_view line, size_t k) {
        return IsLine(line, plan.bytes, k == 0 ? 0 : ends[k - 1], ends[k], plan.mode);
    };

    ft::LineReader reader(plan.mode);
    Check(reader.Open(path), "open");
    Check(reader.Length() == plan.bytes.size(), "length");
    // Two blocks in turn: each is handed back to be read into again only after the other has
    // been read, so the lines of the one not read into must still hold their bytes.
    LineBlock blocks[2];
    size_t blockFirst[2] = {0, 0};
    int turn = 0;
    size_t next = 0;  // the number of lines read so far
    const auto checkBlock = [&](int b) {
        const LineBlock& block = blocks[b];
        for (size_t i = 0; i < block.lines.size(); ++i) {
            Check(isLine(block.lines[i], blockFirst[b] + i), "a block's line");
            Check(block.PositionAfter(i) == ends[blockFirst[b] + i], "position after a block's line");
        }
    };
    for (unsigned call = 0;; ++call) {
        const bool byBlock = ((plan.calls >> (call % 8)) & 1) != 0;
        if (byBlock) {
            const int b = turn;
            turn ^= 1;
            if (!reader.ReadBlock(blocks[b], plan.maxLines)) break;
            Check(!blocks[b].lines.empty() && blocks[b].lines.size() <= plan.maxLines, "lines per block");
            Check(next + blocks[b].lines.size() <= ends.size(), "no more lines than the file has");
            blockFirst[b] = next;
            next += blocks[b].lines.size();
            Check(blocks[b].end == ends[next - 1], "block end");
            Check(blocks[b].firstLineEnd == reader.FirstLineEnd().value_or(ft::LineEnd::LF), "block's first line end");
            checkBlock(b);
            if (!blocks[b ^ 1].lines.empty()) checkBlock(b ^ 1);
        } else {
            std::string_view line;
            if (!reader.ReadLine(line)) break;
            Check(next < ends.size(), "no more lines than the file has");
            Check(isLine(line, next), "a line");
            ++next;
        }
        Check(reader.Tell() == ends[next - 1], "position after a line");
    }
    Check(!reader.Failed(), "no read error");
    Check(next == ends.size(), "every line comes back");
    Check(reader.Tell() == plan.bytes.size(), "every byte is consumed");
    Check(reader.FirstLineEnd().value_or(ft::LineEnd::LF) == FirstLineEndOf(plan.bytes), "first line end");
    std::string_view line;
    Check(!reader.ReadLine(line) && !reader.ReadBlock(blocks[0], plan.maxLines), "nothing after the end");
    return 0;
}
