// UTF-8 text: one validator and decoder for every command. A command reads its input as UTF-8
// characters when the whole input is valid UTF-8 holding at least one multibyte character, and
// as single bytes otherwise (TextEncoding). The validator passes over plain ASCII sixteen bytes at a
// time, so checking a file costs little beside reading it.
#pragma once

#include <cstddef>
#include <string_view>

namespace ft {

// How a command reads the text of its input: bytes (Windows-1252, as always) or UTF-8 characters.
// (TextMode, in textio/lineend.h, is the other question: whether CR LF reads as one newline.)
enum class TextEncoding { kBytes, kUtf8 };

// What the user asked for: `--encoding auto|utf-8|bytes`; the dialog always decides by itself.
enum class EncodingChoice { kAuto, kUtf8, kBytes };

// The validity of a text read in blocks; a block may end inside a character. Valid means no
// overlong form, no surrogate (U+D800-U+DFFF), nothing above U+10FFFF and no character cut off
// at the end.
class Utf8Scanner {
public:
    void Feed(std::string_view block);
    // True when everything fed was valid UTF-8 and no character was left unfinished.
    bool Finish();
    // True when valid so far and a character of two or more bytes was seen.
    bool HasMultibyte() const { return m_valid && m_multibyte; }
    bool ValidSoFar() const { return m_valid; }

private:
    void FeedSlowly(const unsigned char* at, const unsigned char* end);

    bool m_valid = true;
    bool m_multibyte = false;
    int m_needed = 0;            // continuation bytes still owed by the character begun
    unsigned char m_low = 0x80;  // range of the next continuation byte
    unsigned char m_high = 0xBF;
};

bool IsValidUtf8(std::string_view bytes);

// The mode for an input scanned as above. Under kAuto the text is UTF-8 only when it is valid and
// holds a multibyte character; under kUtf8 an invalid input must be refused by the caller
// (RefusesEncoding, textio/textmode.h).
TextEncoding ModeFor(EncodingChoice choice, bool valid, bool hasMultibyte);

// The byte-order mark, which is no character: lengths, letters and frequencies leave it out.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The number of bytes of the character a lead byte of valid text begins (1..4).
inline int Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

// The code point at p, which must start a character of valid text; p moves past it.
inline char32_t DecodeUtf8(const char*& p) {
    const auto* at = reinterpret_cast<const unsigned char*>(p);
    const unsigned char lead = at[0];
    char32_t code;
    if (lead < 0x80) {
        code = lead;
        p += 1;
    } else if (lead < 0xE0) {
        code = (char32_t(lead & 0x1F) << 6) | (at[1] & 0x3F);
        p += 2;
    } else if (lead < 0xF0) {
        code = (char32_t(lead & 0x0F) << 12) | (char32_t(at[1] & 0x3F) << 6) | (at[2] & 0x3F);
        p += 3;
    } else {
        code = (char32_t(lead & 0x07) << 18) | (char32_t(at[1] & 0x3F) << 12) | (char32_t(at[2] & 0x3F) << 6) |
               (at[3] & 0x3F);
        p += 4;
    }
    return code;
}

// Writes the UTF-8 form of a code point (at most U+10FFFF, no surrogate) to out; returns its length.
int EncodeUtf8(char32_t code, char* out);

// n characters on from p in valid text, but never past end.
const char* SkipUtf8Chars(const char* p, const char* end, std::size_t n);

// The number of characters of valid text.
std::size_t CountUtf8Chars(std::string_view validText);

// The first byte at or after p that is not ASCII (0x80 or above), or end: sixteen bytes at a time.
const char* FindNonAscii(const char* p, const char* end);

// Tells of lines taken in order from one stretch of text whether each is plain ASCII. The
// stretch is searched for bytes from 0x80 up sixteen at a time, each part of it once, so a line
// before the next such byte costs one comparison: most lines of a UTF-8 word list need no look
// at their characters at all.
class AsciiLines {
public:
    AsciiLines(const char* begin, const char* end) : m_nonAscii(FindNonAscii(begin, end)), m_end(end) {}

    // `line` lies in the stretch, after every line asked about before.
    bool IsAscii(std::string_view line) {
        if (m_nonAscii < line.data()) m_nonAscii = FindNonAscii(line.data(), m_end);
        return m_nonAscii >= line.data() + line.size();
    }

private:
    const char* m_nonAscii;  // the first byte from 0x80 up at or after the lines asked about
    const char* m_end;
};

// The text without a byte-order mark at its start.
inline std::string_view WithoutBom(std::string_view text) {
    return text.substr(0, kUtf8Bom.size()) == kUtf8Bom ? text.substr(kUtf8Bom.size()) : text;
}

}  // namespace ft
