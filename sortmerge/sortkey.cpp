#include "sortmerge/sortkey.h"

#include <algorithm>
#include <cstring>

namespace ft {

SortKey::SortKey(const KeySet& keys, const char* block, const char* blockEnd)
    : m_keys(keys), m_block(block), m_blockEnd(blockEnd), m_sign(keys.Sign()) {
    const std::int64_t start = keys.m_nKeyStart[0];
    m_fieldLength = std::max<std::int64_t>(0, keys.m_nKeyEnd[0] - start);
    m_wholeRecordKey = keys.IsWholeRecord();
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
    const size_t window = std::min<size_t>(kPrefixBytes, static_cast<size_t>(m_blockEnd - from));
    const void* newline = std::memchr(from, '\n', window);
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
    unsigned char bytes[SortEntry::kKeyBytes] = {};
    std::memcpy(bytes, bytesFrom, have);
    bytes[SortEntry::kCountByte] = static_cast<unsigned char>(have + 1);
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


}  // namespace ft
