/*
 * Checks UTF-8 validation, decoding and counting, and the choice of text mode that rests on them.
 * Bytes go both through the functions under test and through ReferenceDecode, and the two must
 * agree. A sequence may straddle two blocks, so the scan cases are fed whole, cut in two and byte
 * by byte. Later tests follow the scan's two answers, valid and multibyte, on to a mode for a
 * string, a file or blocks that come in one by one. Scanners and watches carry state from block to
 * block, so each input gets a new one.
 */
#include "textio/utf8.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "support/tempdir.h"
#include "support/utf8reference.h"
#include "textio/encoding.h"

namespace ft {
namespace {

using namespace std::string_literals;

std::optional<std::u32string> ReferenceDecode(const std::string& bytes) { return test::DecodeReference(bytes); }

struct ScanCase {
    const char* name;
    std::string bytes;
    bool valid;
    // What HasMultibyte must say after Finish. It is false in the invalid rows too, even where C3
    // A9 came before a bad E9, so it means more than "a high byte was seen".
    bool multibyte;
};

void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }

// The s suffix in the Ascii row makes + '\0' append a zero byte; on a plain literal it would be
// pointer arithmetic.
const std::vector<ScanCase> kScanCases = {
    {"Empty", "", true, false},
    {"Ascii", "abc\r\n\tdef\n"s + '\0' + "\x7F", true, false},
    {"TwoBytes", "caf\xC3\xA9", true, true},
    {"ThreeBytes", "\xE2\x82\xAC 5", true, true},
    {"FourBytes", "\xF0\x9F\x98\x80", true, true},
    {"Mixed", "\xC3\xA9\xE2\x80\x99x\xF0\x90\x8D\x88\xC5\x82", true, true},
    {"Bom", "\xEF\xBB\xBF", true, true},
    {"Lowest and highest", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", true, true},
    {"Around surrogates", "\xED\x9F\xBF\xEE\x80\x80", true, true},
    {"Latin1 byte", "caf\xE9", false, false},
    {"Lone continuation", "a\x80z", false, false},
    {"Overlong two", "\xC0\xAF", false, false},
    {"Overlong two C1", "\xC1\xBF", false, false},
    {"Overlong three", "\xE0\x9F\xBF", false, false},
    {"Overlong four", "\xF0\x8F\xBF\xBF", false, false},
    {"Surrogate low", "\xED\xA0\x80", false, false},
    {"Surrogate high", "\xED\xBF\xBF", false, false},
    {"Above max", "\xF4\x90\x80\x80", false, false},
    {"Lead F5", "\xF5\x80\x80\x80", false, false},
    {"Lead FF", "\xFF", false, false},
    {"Truncated two at end", "ok\xC3", false, false},
    {"Truncated three at end", "ok\xE2\x82", false, false},
    {"Truncated four at end", "ok\xF0\x9F\x98", false, false},
    {"Truncated before ascii", "\xE2\x82x", false, false},
    {"Valid then invalid", "\xC3\xA9 and \xE9", false, false},
};

class Utf8ScanTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(Utf8ScanTest, WholeAndSplitAtEveryPosition) {
    const ScanCase& c = GetParam();
    ASSERT_EQ(ReferenceDecode(c.bytes).has_value(), c.valid) << "the table disagrees with the reference";
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
    // Every split into two blocks, and every byte a block of its own.
    for (size_t cut = 0; cut <= c.bytes.size(); ++cut) {
        // Cuts at 0 and at the full size feed an empty block, which must change nothing. Other
        // cuts can split a character: with E2 82 AC cut at 1, the scanner must remember after the
        // first block that two continuation bytes are still due.
        Utf8Scanner scanner;
        scanner.Feed(std::string_view(c.bytes).substr(0, cut));
        scanner.Feed(std::string_view(c.bytes).substr(cut));
        // Finish settles truncation: "ok" and C3 could still become valid while blocks come in,
        // and turns out invalid once the input ends.
        EXPECT_EQ(scanner.Finish(), c.valid) << "cut at " << cut;
        EXPECT_EQ(scanner.HasMultibyte(), c.multibyte) << "cut at " << cut;
    }
    Utf8Scanner bytewise;
    for (char byte : c.bytes) bytewise.Feed(std::string_view(&byte, 1));
    EXPECT_EQ(bytewise.Finish(), c.valid);
    // The same text behind and before runs of ASCII of every length, so that the fast path
    // meets it at every offset of its block.
    for (size_t before = 0; before <= 40; ++before) {
        // The padding adds up to 40 bytes whatever the offset, so the text moves while the total
        // length stays the same. At 40 nothing follows it, and a truncated sequence meets the end
        // of the string instead of a 'z'.
        const std::string padded = std::string(before, 'a') + c.bytes + std::string(40 - before, 'z');
        EXPECT_EQ(IsValidUtf8(padded), c.valid) << before << " bytes before";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8ScanTest, ::testing::ValuesIn(kScanCases));

// Every sequence of one to three bytes, and every four-byte sequence with a lead of F0-F7 and
// each second byte, against the reference; each behind fifteen bytes of ASCII so that it falls
// across the fast path's block boundary.
TEST(Utf8ValidatorTest, AgreesWithReferenceOnShortSequences) {
    const std::string pad(15, 'q');
    // A failed ASSERT leaves this lambda, not the test, so the loops below go on and one fault may
    // be reported for many sequences.
    auto check = [&](const std::string& sequence) {
        const bool expected = ReferenceDecode(sequence).has_value();
        ASSERT_EQ(IsValidUtf8(sequence), expected) << testing::PrintToString(sequence);
        ASSERT_EQ(IsValidUtf8(pad + sequence), expected) << testing::PrintToString(sequence);
    };
    for (int a = 0; a < 256; ++a) {
        check(std::string(1, static_cast<char>(a)));
        for (int b = 0; b < 256; ++b) {
            check({static_cast<char>(a), static_cast<char>(b)});
            if (a >= 0xE0 && a < 0xF0) {
                // The third byte runs from 70 to CF: all 64 continuation bytes, 80 to BF, and 16
                // values on either side that must be rejected.
                for (int c = 0x70; c < 0xD0; ++c)
                    check({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)});
            }
            if (a >= 0xF0 && a < 0xF8) {
                // These are the values just outside and just inside both ends of the continuation
                // range. The third and fourth bytes take them in turn while the other stays 80, so
                // a check missing for one position is not hidden by the other.
                for (int c : {0x7F, 0x80, 0xBF, 0xC0}) {
                    check({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), '\x80'});
                    check({static_cast<char>(a), static_cast<char>(b), '\x80', static_cast<char>(c)});
                }
            }
        }
    }
}

// Every code point: encoded, valid, decoded back, one character, one SkipUtf8Chars step.
TEST(Utf8DecoderTest, EveryCodePointRoundTrips) {
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        char bytes[4];
        const int length = EncodeUtf8(code, bytes);
        const std::string text(bytes, static_cast<size_t>(length));
        ASSERT_EQ(Utf8SequenceLength(static_cast<unsigned char>(bytes[0])), length);
        ASSERT_TRUE(IsValidUtf8(text)) << static_cast<unsigned>(code);
        ASSERT_EQ(ReferenceDecode(text), std::u32string(1, code));
        const char* at = text.data();
        ASSERT_EQ(DecodeUtf8(at), code);
        ASSERT_EQ(at, text.data() + length);
        ASSERT_EQ(SkipUtf8Chars(text.data(), text.data() + length, 1), text.data() + length);
    }
}

TEST(Utf8DecoderTest, CountsAndSkipsCharacters) {
    // 40 characters long, so that the counting passes its sixteen-byte blocks.
    std::string text;
    std::u32string codes;
    // These take 1, 2, 3, 4, 1, 2, 1 and 3 bytes, so five of each make 40 characters in 85 bytes,
    // and a count of bytes cannot pass for one of characters.
    for (char32_t code : {U'a', U'\u00E9', U'\u20AC', U'\U0001F600', U'\n', U'\u0142', U'z', U'\u2019'}) {
        for (int i = 0; i < 5; ++i) {
            char bytes[4];
            text.append(bytes, static_cast<size_t>(EncodeUtf8(code, bytes)));
            codes += code;
        }
    }
    ASSERT_EQ(ReferenceDecode(text), codes);
    for (size_t from = 0; from <= codes.size(); ++from) {
        const char* begin = SkipUtf8Chars(text.data(), text.data() + text.size(), from);
        std::u32string rest;
        for (const char* at = begin; at < text.data() + text.size();) rest += DecodeUtf8(at);
        EXPECT_EQ(rest, codes.substr(from));
        EXPECT_EQ(CountUtf8Chars(std::string_view(begin, static_cast<size_t>(text.data() + text.size() - begin))),
                  codes.size() - from);
    }
    EXPECT_EQ(SkipUtf8Chars(text.data(), text.data() + text.size(), 1000), text.data() + text.size());
    // A character cut off by `end` is not passed over beyond it.
    EXPECT_EQ(SkipUtf8Chars(text.data() + 5, text.data() + 6, 1), text.data() + 6);
}

TEST(Utf8ModeTest, ChoiceAndScanGiveTheMode) {
    struct Row {
        EncodingChoice choice;
        const char* bytes;
        TextEncoding mode;
        bool refused;
    };
    // The automatic choice gives UTF-8 for text that is both valid and multibyte; plain ASCII goes
    // to bytes. A forced kUtf8 keeps its mode even on invalid input, so callers must ask
    // RefusesEncoding as well.
    for (const Row& row : {
             Row{EncodingChoice::kAuto, "caf\xC3\xA9", TextEncoding::kUtf8, false},
             Row{EncodingChoice::kAuto, "cafe", TextEncoding::kBytes, false},
             Row{EncodingChoice::kAuto, "caf\xE9", TextEncoding::kBytes, false},
             Row{EncodingChoice::kAuto, "caf\xC3\xA9\xE9", TextEncoding::kBytes, false},
             Row{EncodingChoice::kBytes, "caf\xC3\xA9", TextEncoding::kBytes, false},
             Row{EncodingChoice::kUtf8, "cafe", TextEncoding::kUtf8, false},
             Row{EncodingChoice::kUtf8, "caf\xE9", TextEncoding::kUtf8, true},
         }) {
        const EncodingScan scan = EncodingScan::Of(row.bytes);
        EXPECT_EQ(ModeFor(row.choice, scan), row.mode) << row.bytes;
        EXPECT_EQ(RefusesEncoding(row.choice, scan), row.refused) << row.bytes;
    }
    const CommandResult refusal = NotUtf8Refusal("lijst.txt");
    EXPECT_TRUE(refusal.Failed());
    ASSERT_TRUE(refusal.warning);
    EXPECT_EQ(refusal.warning->text, "Bestand lijst.txt is geen geldige UTF-8");
}

// A file's scan, and none where another scan settled the mode already (the merge's other input).
TEST(ScanFileEncodingTest, ReadsTheFileUnlessAnotherScanSettled) {
    test::TempDir dir;
    const std::string name = dir.File("a.txt");
    // The one multibyte character comes after a mebibyte of ASCII, so a scan that stopped early
    // would miss it.
    test::WriteBytes(name, std::string(1 << 20, 'a') + "caf\xC3\xA9\n");
    const std::optional<EncodingScan> scan = ScanFileEncoding(name);
    ASSERT_TRUE(scan);
    EXPECT_TRUE(scan->valid);
    EXPECT_TRUE(scan->multibyte);
    EXPECT_FALSE(ScanFileEncoding(dir.File("missing.txt")));
    const std::atomic<bool> settled{true};
    EXPECT_FALSE(ScanFileEncoding(name, &settled));
}

// The mode settled block by block while a command reads its input once: the blocks it handled as
// UTF-8 and whether it must read the input again as bytes.
TEST(EncodingWatchTest, SettlesTheModeAsTheBlocksComeIn) {
    struct Row {
        const char* name;
        std::vector<std::string> blocks;
        std::vector<TextEncoding> handled;
        bool startOver;
        TextEncoding mode;
    };
    const auto utf8 = TextEncoding::kUtf8;
    const auto bytes = TextEncoding::kBytes;
    // A block is checked before it is handled, so a bad byte in the first block costs no restart.
    // Once bytes is chosen it stays, even for a later valid C3 A9. Starting over is needed where
    // multibyte text was already handled as UTF-8 and the input then proves invalid; earlier ASCII
    // blocks do not force it. In the last row E2 82 still passes as UTF-8 in Check, and the
    // missing third byte shows when the input is over.
    for (const Row& row : {
             Row{"utf-8", {"abc\n", "caf\xC3", "\xA9\n"}, {utf8, utf8, utf8}, false, utf8},
             Row{"ascii", {"abc\n", "def\n"}, {utf8, utf8}, false, bytes},
             Row{"cp1252 after ascii", {"abc\n", "caf\xE9\n", "\xC3\xA9\n"}, {utf8, bytes, bytes}, false, bytes},
             Row{"cp1252 in the first block with utf-8", {"\xC3\xA9 caf\xE9\n"}, {bytes}, false, bytes},
             Row{"cp1252 after utf-8", {"caf\xC3\xA9\n", "caf\xE9\n"}, {utf8, bytes}, true, bytes},
             Row{"cut off at the end", {"caf\xC3\xA9\n", "\xE2\x82"}, {utf8, utf8}, true, bytes},
         }) {
        EncodingWatch watch;
        std::vector<TextEncoding> handled;
        for (const std::string& block : row.blocks) handled.push_back(watch.Check(block));
        EXPECT_EQ(handled, row.handled) << row.name;
        EXPECT_EQ(watch.MustStartOver(), row.startOver) << row.name;
        EXPECT_EQ(watch.Mode(), row.mode) << row.name;
    }
}

}  // namespace
}  // namespace ft
