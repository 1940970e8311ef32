#include "textio/utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ft {

namespace {

// The first byte at or after `at` that is not ASCII, or `end`: sixteen bytes at a time with
// SSE2, eight at a time otherwise.
const unsigned char* SkipAscii(const unsigned char* at, const unsigned char* end) {
#if defined(__SSE2__)
    while (end - at >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
        if (high != 0) return at + std::countr_zero(high);
        at += 16;
    }
#else
    while (end - at >= 8) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        const std::uint64_t high = word & 0x8080808080808080ULL;
        if (high != 0) {
            if constexpr (std::endian::native == std::endian::little) return at + std::countr_zero(high) / 8;
            return at + std::countl_zero(high) / 8;
        }
        at += 8;
    }
#endif
    while (at < end && *at < 0x80) ++at;
    return at;
}

}  // namespace

// One byte that is not plain ASCII, or a continuation byte: the well-formed sequences of
// Unicode's table 3-7, where the second byte's range rules out overlong forms (E0, F0),
// surrogates (ED) and code points above U+10FFFF (F4).
void Utf8Scanner::FeedSlowly(const unsigned char* at, const unsigned char* end) {
    for (; at < end; ++at) {
        const unsigned char byte = *at;
        if (m_needed > 0) {
            if (byte < m_low || byte > m_high) {
                m_valid = false;
                return;
            }
            --m_needed;
            m_low = 0x80;
            m_high = 0xBF;
            continue;
        }
        if (byte < 0x80) {
            at = SkipAscii(at, end) - 1;
            continue;
        }
        if (byte < 0xC2 || byte > 0xF4) {  // a continuation byte, an overlong two-byte lead, or beyond U+10FFFF
            m_valid = false;
            return;
        }
        m_multibyte = true;
        if (byte < 0xE0) {
            m_needed = 1;
        } else if (byte < 0xF0) {
            m_needed = 2;
            if (byte == 0xE0) m_low = 0xA0;
            if (byte == 0xED) m_high = 0x9F;
        } else {
            m_needed = 3;
            if (byte == 0xF0) m_low = 0x90;
            if (byte == 0xF4) m_high = 0x8F;
        }
    }
}

void Utf8Scanner::Feed(std::string_view block) {
    if (!m_valid) return;
    const auto* at = reinterpret_cast<const unsigned char*>(block.data());
    const auto* end = at + block.size();
    if (m_needed == 0) at = SkipAscii(at, end);
    FeedSlowly(at, end);
}

bool Utf8Scanner::Finish() {
    if (m_needed > 0) m_valid = false;
    return m_valid;
}

bool IsValidUtf8(std::string_view bytes) {
    Utf8Scanner scanner;
    scanner.Feed(bytes);
    return scanner.Finish();
}

TextEncoding ModeFor(EncodingChoice choice, bool valid, bool hasMultibyte) {
    switch (choice) {
        case EncodingChoice::kBytes: return TextEncoding::kBytes;
        case EncodingChoice::kUtf8: return TextEncoding::kUtf8;
        case EncodingChoice::kAuto: break;
    }
    return valid && hasMultibyte ? TextEncoding::kUtf8 : TextEncoding::kBytes;
}

int EncodeUtf8(char32_t code, char* out) {
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (code >> 12));
        out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code >> 18));
    out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

const char* SkipUtf8Chars(const char* p, const char* end, std::size_t n) {
    for (; n > 0 && p < end; --n) {
        const int length = Utf8SequenceLength(static_cast<unsigned char>(*p));
        p = end - p > length ? p + length : end;
    }
    return p;
}

const char* FindNonAscii(const char* p, const char* end) {
    return reinterpret_cast<const char*>(
        SkipAscii(reinterpret_cast<const unsigned char*>(p), reinterpret_cast<const unsigned char*>(end)));
}

// Every byte but a continuation byte (10xxxxxx) begins a character.
std::size_t CountUtf8Chars(std::string_view validText) {
    const char* at = validText.data();
    const char* end = at + validText.size();
    std::size_t continuations = 0;
#if defined(__SSE2__)
    // As signed bytes the continuation bytes 0x80-0xBF are exactly those below -64.
    const __m128i below = _mm_set1_epi8(-64);
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        continuations += static_cast<std::size_t>(
            std::popcount(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(bytes, below)))));
    }
#endif
    for (; at < end; ++at) continuations += (static_cast<unsigned char>(*at) & 0xC0) == 0x80;
    return validText.size() - continuations;
}

}  // namespace ft
