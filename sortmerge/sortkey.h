// What the sort compares: an entry per record holding a cached prefix of the record's first key
// field beside the record's offset, and the comparison of two entries. Entries whose prefixes
// differ are ordered by the prefixes alone; only equal prefixes look at the records. The result
// always has the sign CompareRecords gives for the two records.
//
// Records in the block end in exactly one newline, their last byte. The entry keeps the record's
// length beside its offset, so that the refinement and the write never search for the newline;
// only a record of 16 MB or more has its length found from its bytes.
#pragma once

#include <cstdint>
#include <string_view>

#include "sortmerge/keyset.h"

namespace ft {

// The first 15 bytes of the record's first key field, and a count byte, as two words that
// compare as unsigned numbers in the order of the bytes; and where the record lies in the block,
// with its length. The 16 key bytes are what orders entries before any record is read.
struct SortEntry {
    static constexpr int kPrefixBytes = 15;
    static constexpr int kCountByte = kPrefixBytes;  // after the prefix: how many bytes it holds, plus one
    static constexpr int kKeyBytes = kPrefixBytes + 1;
    static constexpr int kOffsetBits = 39;
    static constexpr int kLengthBits = 64 - kOffsetBits - 1;  // one bit is the same-as-before mark
    // The largest block whose offsets an entry holds: 512 GB.
    static constexpr std::uint64_t kMaxBlockSize = std::uint64_t{1} << kOffsetBits;
    // The length stored for a record this long or longer; its real length is found from its bytes.
    static constexpr std::uint64_t kLongRecord = (std::uint64_t{1} << kLengthBits) - 1;

    std::uint64_t high;  // key bytes 0..7, byte 0 the most significant
    std::uint64_t low;   // key bytes 8..15: the rest of the prefix, then the count byte
    std::uint64_t offset : kOffsetBits;
    std::uint64_t length : kLengthBits;  // the record's length with its newline, at most kLongRecord
    // Set by the sort under the whole-record key on an entry whose record is the same bytes as
    // that of the entry before it in the sorted table, once their run is settled. It lies
    // outside the key bytes, which are not looked at again once it is set.
    std::uint64_t sameAsBefore : 1;

    void MarkSameAsBefore() { sameAsBefore = 1; }
    bool IsSameAsBefore() const { return sameAsBefore != 0; }

    // Key byte i (0..15) as an unsigned value.
    int KeyByte(int i) const {
        const std::uint64_t word = i < 8 ? high : low;
        return static_cast<int>((word >> (8 * (7 - i % 8))) & 0xFF);
    }
    // 0 when the record ends before its first key field, else 1 + the bytes of the field that
    // the prefix holds (1..16).
    int CountByte() const { return KeyByte(kCountByte); }
    // The 16 key bytes as one number, byte 0 the most significant: entries order by it as their
    // key bytes do.
    unsigned __int128 Key() const { return static_cast<unsigned __int128>(high) << 64 | low; }
};
static_assert(sizeof(SortEntry) == 24, "the entry table is the sort's largest allocation after the records");

class SortKey {
public:
    // `block` up to `blockEnd` holds the records.
    SortKey(const KeySet& keys, const char* block, const char* blockEnd);

    static constexpr int kPrefixBytes = SortEntry::kPrefixBytes;

    // Sets the entry for the record of `length` bytes at `record` in the block: its offset, its
    // length, and its prefix: up to 15 bytes of the first field (zero-padded), and in the last
    // byte how many of them the record has, plus one; all zero when the record ends before the
    // field. Where the positions count characters, the field's bytes are those of its characters.
    void SetEntry(SortEntry& entry, const char* record, size_t length) const;

    // An entry met by itself (a partition's pivot by its own entry, once in every range) is
    // equal without reading its record: with a key text, that reading can cost more than all
    // the range's other comparisons, which the prefixes mostly decide.
    int Compare(const SortEntry& a, const SortEntry& b) const {
        const int order = ComparePrefixes(a, b);
        return order != 0 ? order : CompareSamePrefix(a, b);
    }
    // Compare for two entries whose prefixes are the same.
    int CompareSamePrefix(const SortEntry& a, const SortEntry& b) const {
        if (m_prefixDecidesTie[a.CountByte()] || a.offset == b.offset) return 0;
        return m_keys.CompareRecords(Record(a), Record(b));
    }

    // The order in which the sort puts entries: Compare, and with a stable order, records
    // equal on the keys in the order of the block (their input order).
    int Order(const SortEntry& a, const SortEntry& b) const {
        const int order = ComparePrefixes(a, b);
        return order != 0 ? order : OrderSamePrefix(a, b);
    }
    // Whether Order gives 0 for every entry whose prefix is the same as this one's, without
    // reading a record.
    bool OrderDecidedByPrefix(const SortEntry& entry) const {
        return m_prefixDecidesTie[entry.CountByte()] && !m_stable;
    }
    // Order for two entries whose prefixes are the same.
    int OrderSamePrefix(const SortEntry& a, const SortEntry& b) const {
        const int order = CompareSamePrefix(a, b);
        if (order != 0 || !m_stable) return order;
        return a.offset < b.offset ? -1 : (a.offset > b.offset ? 1 : 0);
    }
    void SetStable(bool stable) { m_stable = stable; }

    // The order of the prefixes alone; 0 where they are the same.
    int ComparePrefixes(const SortEntry& a, const SortEntry& b) const {
        if (a.high != b.high) return (a.high < b.high) ? -m_sign : m_sign;
        if (a.low != b.low) return (a.low < b.low) ? -m_sign : m_sign;
        return 0;
    }
    static bool SamePrefix(const SortEntry& a, const SortEntry& b) { return a.high == b.high && a.low == b.low; }

    // Under the whole-record key, records that are equal on the keys are the same bytes, so
    // their order among themselves cannot be seen, and entries can be sorted on their prefixes
    // first and refined after.
    bool IsWholeRecordKey() const { return m_wholeRecordKey; }
    bool IsDescending() const { return m_sign < 0; }

    // Whole-record key: entries whose prefixes, taken from byte `prefixOffset` of their records,
    // are the same and full (the records go on past them) share the record bytes before
    // prefixOffset + kPrefixBytes. Deepen gives such an entry the prefix taken from byte
    // `newOffset` of its record, which has at least that many bytes.
    bool CanDeepen(const SortEntry& entry) const { return m_wholeRecordKey && entry.CountByte() == kPrefixBytes + 1; }
    static std::uint64_t SharedBytes(std::uint64_t prefixOffset) { return prefixOffset + kPrefixBytes; }
    void Deepen(SortEntry& entry, std::uint64_t newOffset) const;

    // The entry's record, with its newline.
    std::string_view Record(const SortEntry& entry) const {
        const char* record = m_block + entry.offset;
        if (entry.length < SortEntry::kLongRecord) return std::string_view(record, entry.length);
        return LongRecord(record);
    }
    // Where the entry's record starts.
    const char* RecordStart(const SortEntry& entry) const { return m_block + entry.offset; }
    // The record at `offset`, its length found from its bytes.
    std::string_view Record(std::uint64_t offset) const;

private:
    std::string_view LongRecord(const char* record) const;
    void SetCharacterPrefix(SortEntry& entry, const char* record, size_t length) const;
    void PackPrefix(SortEntry& entry, const char* bytes, size_t have) const;

    const KeySet& m_keys;
    const char* m_block;
    const char* m_blockEnd;
    int m_sign;
    bool m_wholeRecordKey;  // the single field from the first byte to the end
    bool m_characterKey;    // the positions count characters (UTF-8), and the key is not the whole record
    bool m_stable = false;
    std::int64_t m_fieldLength;
    // By count byte (SortEntry::CountByte, 0..16): whether two entries with the same key bytes
    // are equal on the keys without reading their records. See the constructor.
    bool m_prefixDecidesTie[SortEntry::kKeyBytes + 1] = {};
};

}  // namespace ft
