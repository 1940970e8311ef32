#include "sortmerge/sortkey.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace ft {

namespace {

std::uint64_t Load8(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// Byte-wise comparison of two newline-ended records from `from` on, which both still have.
// Both end at the same byte when their newlines meet, which makes them equal.
int CompareNewlineEnded(const unsigned char* a, const unsigned char* b) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
        constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
        constexpr std::uint64_t kNewlines = 0x0A0A0A0A0A0A0A0AULL;
        for (;;) {
            const std::uint64_t wa = Load8(reinterpret_cast<const char*>(a));
            const std::uint64_t wb = Load8(reinterpret_cast<const char*>(b));
            const std::uint64_t diff = wa ^ wb;
            const std::uint64_t nl = wa ^ kNewlines;
            const std::uint64_t newlines = (nl - kOnes) & ~nl & kHighs;
            if ((diff | newlines) != 0) {
                const int diffAt = diff ? std::countr_zero(diff) / 8 : 8;
                const int newlineAt = newlines ? std::countr_zero(newlines) / 8 : 8;
                if (diffAt <= newlineAt) return static_cast<int>(a[diffAt]) - static_cast<int>(b[diffAt]);
                return 0;
            }
            a += 8;
            b += 8;
        }
    } else {
        for (;; ++a, ++b) {
            if (*a != *b) return static_cast<int>(*a) - static_cast<int>(*b);
            if (*a == '\n') return 0;
        }
    }
}

}  // namespace

SortKey::SortKey(const KeySet& keys, const char* block, const char* blockEnd)
    : m_keys(keys), m_block(block), m_blockEnd(blockEnd), m_sign(keys.m_nSortOrder == kAscending ? 1 : -1) {
    const std::int64_t start = keys.m_nKeyStart[0];
    m_fieldLength = std::max<std::int64_t>(0, keys.m_nKeyEnd[0] - start);
    m_wholeRecordKey = keys.m_nKeyCount == 1 && start == 0 && keys.m_nKeyEnd[0] == INT64_MAX;
    const bool single = keys.m_nKeyCount == 1;
    const std::int64_t window = std::min<std::int64_t>(m_fieldLength, kPrefixBytes);
    // Equal prefixes decide the comparison when both records end before the field, when both
    // end at the same byte inside it, or when the field lies wholly in the prefix and it is the
    // only one.
    m_exactTie[0] = single;
    for (std::int64_t have = 0; have <= kPrefixBytes; ++have) {
        const bool endedInside = have < window;
        const bool fieldCovered = have == m_fieldLength;
        m_exactTie[have + 1] = endedInside || (fieldCovered && single);
    }
}

void SortKey::SetPrefix(SortEntry& entry, const char* record, size_t length) const {
    SetPrefixFrom(entry, record, length, static_cast<size_t>(m_keys.m_nKeyStart[0]));
}

// The record has at least newDepth bytes, as its old prefix was full and went on; it ends there
// when its last byte, the newline, stands just before.
void SortKey::Deepen(SortEntry& entry, std::uint64_t newDepth) const {
    const char* from = m_block + entry.offset + newDepth;
    if (from[-1] == '\n') {
        entry.high = 0;
        entry.low = 0;
        return;
    }
    const void* newline = std::memchr(from, '\n', kPrefixBytes);
    const size_t have = newline ? static_cast<size_t>(static_cast<const char*>(newline) - from) + 1 : kPrefixBytes;
    PackPrefix(entry, from, have);
}

void SortKey::SetPrefixFrom(SortEntry& entry, const char* record, size_t length, size_t start) const {
    if (start >= length) {
        entry.high = 0;
        entry.low = 0;
        return;
    }
    const size_t have = static_cast<size_t>(std::min<std::uint64_t>(
        {length - start, static_cast<std::uint64_t>(m_fieldLength), static_cast<std::uint64_t>(kPrefixBytes)}));
    PackPrefix(entry, record + start, have);
}

void SortKey::PackPrefix(SortEntry& entry, const char* bytesFrom, size_t have) {
    unsigned char bytes[16] = {};
    std::memcpy(bytes, bytesFrom, have);
    bytes[15] = static_cast<unsigned char>(have + 1);
    entry.high = 0;
    entry.low = 0;
    for (int k = 0; k < 8; ++k) {
        entry.high = (entry.high << 8) | bytes[k];
        entry.low = (entry.low << 8) | bytes[8 + k];
    }
}

std::string_view SortKey::Record(std::uint64_t offset) const {
    const char* record = m_block + offset;
    const void* newline = std::memchr(record, '\n', static_cast<size_t>(m_blockEnd - record));
    return std::string_view(record, static_cast<size_t>(static_cast<const char*>(newline) - record) + 1);
}

int SortKey::CompareRecordsAt(std::uint64_t a, std::uint64_t b) const {
    return m_keys.CompareRecords(Record(a), Record(b));
}

bool SortKey::IdenticalRecords(std::uint64_t a, std::uint64_t b) const {
    return CompareNewlineEnded(reinterpret_cast<const unsigned char*>(m_block + a),
                               reinterpret_cast<const unsigned char*>(m_block + b)) == 0;
}

}  // namespace ft
