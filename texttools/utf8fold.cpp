/*
 * Folds in a single pass over one buffer, with a read and a write pointer: memchr finds the next
 * lead byte, and the text between folds moves in runs. A fold reads two bytes and writes one, so
 * the write pointer never overtakes unread text.
 */
#include "texttools/utf8fold.h"

#include <cstring>

#include "texttools/foldtable.h"

namespace ft {

std::size_t FoldUtf8(char* bytes, std::size_t size, bool lastBlock, bool& keptLead, std::int64_t& changed) {
    keptLead = false;
    char* write = bytes;
    const char* read = bytes;
    const char* const end = bytes + size;
    // Until the first fold, write == read and nothing moves.
    auto copyUpTo = [&](const char* to) {
        const std::size_t length = static_cast<std::size_t>(to - read);
        if (write != read) std::memmove(write, read, length);
        write += length;
        read = to;
    };
    for (;;) {
        const char* lead = static_cast<const char*>(std::memchr(read, kLatin1UpperLead, static_cast<std::size_t>(end - read)));
        if (lead == nullptr) break;
        if (lead + 1 == end) {
            copyUpTo(lead);
            // In the last block nothing can follow the lone C3, so it is copied by the final
            // copyUpTo.
            if (!lastBlock) {
                keptLead = true;
                return static_cast<std::size_t>(write - bytes);
            }
            break;
        }
        const unsigned char second = static_cast<unsigned char>(lead[1]);
        // A continuation byte 0x80-0xBF after C3 is the character U+00C0 + (second - 0x80),
        // whose code point is the byte second + 0x40.
        if ((second & 0xC0) != 0x80) {
            // Only the C3 is passed over: the second byte may itself be a C3 that starts a
            // character.
            copyUpTo(lead + 1);
            continue;
        }
        // C3 A9 gives 0xA9 + 0x40 = 0xE9; the highest, 0xBF, gives 0xFF and still fits.
        const unsigned char code = static_cast<unsigned char>(second + 0x40);
        const unsigned char folded = kFoldMap[code];
        if (folded == code) {
            copyUpTo(lead + 2);
            continue;
        }
        // The text before the character must be in place before its letter is written; read then
        // stands on the C3.
        copyUpTo(lead);
        *write++ = static_cast<char>(folded);
        read += 2;
        ++changed;
    }
    copyUpTo(end);
    return static_cast<std::size_t>(write - bytes);
}

}  // namespace ft
