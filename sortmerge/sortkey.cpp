#include "sortmerge/sortkey.h"

#include <algorithm>
#include <cstring>

#include "sortmerge/firstdifference.h"
#include "sortmerge/keycharacters.h"

namespace ft {

SortKey::SortKey(const KeySet& keys, const char* block, const char* blockEnd)
    : m_keys(keys), m_block(block), m_blockEnd(blockEnd), m_sign(keys.Sign()) {
    const std::int64_t start = keys.m_nKeyStart[0];
    m_fieldLength = std::max<std::int64_t>(0, keys.m_nKeyEnd[0] - start);
    m_wholeRecordKey = keys.IsWholeRecord();
    m_characterKey = keys.CountsCharacters() && !m_wholeRecordKey;
    const bool single = keys.m_nKeyCount == 1;
    // Two entries with the same key bytes have the same count byte c, and their records agree
    // on the bytes of the first field that the prefix holds. With w = min(field length, 15),
    // the bytes of the field a prefix can hold:
    //   c = 0         both records end before the first field: equal on it; the tie is decided
    //                 when it is the only field.
    //   c = have + 1  the prefix holds `have` bytes of the field:
    //     have < w    both records end at the same byte inside the field: equal, and later
    //                 fields are not looked at (KeySet's rule); decided.
    //     have = field length  the whole field is in the prefix: equal on it; decided when it
    //                 is the only field.
    //     otherwise   the field goes on past the prefix (have = 15): the records decide.
    const std::int64_t window = std::min<std::int64_t>(m_fieldLength, kPrefixBytes);
    m_prefixDecidesTie[0] = single;
    for (std::int64_t have = 0; have <= kPrefixBytes; ++have) {
        const bool endedInside = have < window;
        const bool fieldCovered = have == m_fieldLength;
        m_prefixDecidesTie[have + 1] = endedInside || (fieldCovered && single);
    }
    // Counted in characters, a prefix shorter than 15 bytes holds all the record has of the
    // field, but not whether the record ended inside it: that decides only a single field.
    if (m_characterKey) {
        for (std::int64_t have = 0; have <= kPrefixBytes; ++have) {
            m_prefixDecidesTie[have + 1] = single && have < kPrefixBytes;
        }
    }
}

void SortKey::SetEntry(SortEntry& entry, const char* record, size_t length) const {
    // Both fit their bit fields, so the masks keep the values: the sort takes no block of
    // kMaxBlockSize bytes or more, and the length stops at kLongRecord.
    entry.offset = static_cast<std::uint64_t>(record - m_block) & (SortEntry::kMaxBlockSize - 1);
    entry.length = std::min<std::uint64_t>(length, SortEntry::kLongRecord) & SortEntry::kLongRecord;
    entry.sameAsBefore = 0;
    if (m_characterKey) return SetCharacterPrefix(entry, record, length);
    const size_t start = static_cast<size_t>(m_keys.m_nKeyStart[0]);
    if (start >= length) {
        entry.high = 0;
        entry.low = 0;
        return;
    }
    const size_t have = static_cast<size_t>(std::min<std::uint64_t>(
        {length - start, static_cast<std::uint64_t>(m_fieldLength), static_cast<std::uint64_t>(kPrefixBytes)}));
    PackPrefix(entry, record + start, have);
}

// The field begins where the record's character m_nKeyStart[0] begins, and its prefix ends after
// its last character or after 15 bytes, whichever comes first. Only the bytes up to there are
// looked at.
void SortKey::SetCharacterPrefix(SortEntry& entry, const char* record, size_t length) const {
    const auto* begin = reinterpret_cast<const unsigned char*>(record);
    const auto* end = begin + length;
    size_t before = static_cast<size_t>(m_keys.m_nKeyStart[0]);
    const unsigned char* field = PassCharacters(begin, end, before);
    if (field == end) {
        entry.high = 0;
        entry.low = 0;
        return;
    }
    const unsigned char* window = field + std::min<std::ptrdiff_t>(end - field, kPrefixBytes);
    size_t characters = static_cast<size_t>(m_fieldLength);
    const unsigned char* fieldEnd = PassCharacters(field, window, characters);
    PackPrefix(entry, reinterpret_cast<const char*>(field), static_cast<size_t>(fieldEnd - field));
}

// The record has at least newOffset bytes, as its old prefix was full and went on; it ends there
// when newOffset is its length.
void SortKey::Deepen(SortEntry& entry, std::uint64_t newOffset) const {
    const std::uint64_t length = Record(entry).size();
    if (newOffset >= length) {
        entry.high = 0;
        entry.low = 0;
        return;
    }
    const size_t have = static_cast<size_t>(std::min<std::uint64_t>(kPrefixBytes, length - newOffset));
    PackPrefix(entry, m_block + entry.offset + newOffset, have);
}

namespace {
std::uint64_t BigEndianWord(const char* bytes) {
    return LoadBigEndian<std::uint64_t>(reinterpret_cast<const unsigned char*>(bytes));
}

// The word with only its first `keep` bytes (0..8), the most significant ones.
std::uint64_t FirstBytes(std::uint64_t word, size_t keep) {
    return keep == 0 ? 0 : keep >= 8 ? word : word & (~std::uint64_t{0} << (64 - 8 * keep));
}
}  // namespace

// Where 16 bytes can be read from `bytesFrom` inside the block, the words are loaded whole and
// the bytes past `have` cleared; otherwise (the block's last bytes) they are copied one by one.
void SortKey::PackPrefix(SortEntry& entry, const char* bytesFrom, size_t have) const {
    std::uint64_t high;
    std::uint64_t low;
    if (m_blockEnd - bytesFrom >= SortEntry::kKeyBytes) {
        high = FirstBytes(BigEndianWord(bytesFrom), have);
        low = FirstBytes(BigEndianWord(bytesFrom + 8), have > 8 ? have - 8 : 0);
    } else {
        char bytes[SortEntry::kKeyBytes] = {};
        std::memcpy(bytes, bytesFrom, have);
        high = BigEndianWord(bytes);
        low = BigEndianWord(bytes + 8);
    }
    // The count byte is the last of `low`, which the prefix never reaches.
    entry.high = high;
    entry.low = low | static_cast<std::uint64_t>(have + 1);
}

std::string_view SortKey::LongRecord(const char* record) const {
    const char* rest = record + SortEntry::kLongRecord - 1;
    const void* newline = std::memchr(rest, '\n', static_cast<size_t>(m_blockEnd - rest));
    return std::string_view(record, static_cast<size_t>(static_cast<const char*>(newline) - record) + 1);
}

std::string_view SortKey::Record(std::uint64_t offset) const {
    const char* record = m_block + offset;
    const void* newline = std::memchr(record, '\n', static_cast<size_t>(m_blockEnd - record));
    return std::string_view(record, static_cast<size_t>(static_cast<const char*>(newline) - record) + 1);
}

}  // namespace ft
