#include "sortmerge/quicksort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "framework/recording.h"
#include "framework/stoppingprogress.h"
#include "support/referencesort.h"

namespace ft {
namespace {

// Records laid out as the sort lays them: each ends in one newline, with spare bytes after.
struct Block {
    std::string bytes;
    std::vector<SortEntry> entries;
};

// The lines as records, and an entry laid over each under `keys`.
Block BlockOf(const KeySet& keys, const std::vector<std::string>& lines) {
    Block block;
    std::vector<std::uint64_t> offsets;
    for (const std::string& line : lines) {
        offsets.push_back(block.bytes.size());
        block.bytes += line + '\n';
    }
    block.bytes.append(32, '\n');
    SortKey key(keys, block.bytes.data(), block.bytes.data() + block.bytes.size());
    for (std::uint64_t offset : offsets) {
        SortEntry entry{};
        const std::string_view record = key.Record(offset);
        key.SetEntry(entry, record.data(), record.size());
        block.entries.push_back(entry);
    }
    return block;
}

// `count` random records of up to 29 bytes of a, b and c.
Block MakeBlock(const KeySet& keys, int count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        const int length = static_cast<int>(random() % 30);
        std::string& line = lines.emplace_back();
        for (int k = 0; k < length; ++k) line += "abc"[random() % 3];
    }
    return BlockOf(keys, lines);
}

// Whatever finishes a range, quicksort or the heapsort that takes over past the nesting limit,
// the records end in the order of CompareRecords. The empty key text goes to the prefix sort,
// so the cases here are key texts that the quicksort itself sorts: one field over the whole of
// every record (yet not the whole-record key), a short field, and two fields.
TEST(QuickSorterTest, HeapsortPastTheNestingLimitStillSorts) {
    for (const char* text : {"1,100", "2,3", "3,1,1,2"}) {
        KeySet keys;
        ASSERT_EQ(keys.ParseKeyPositions(text), 0);
        ASSERT_FALSE(keys.IsWholeRecord()) << text;
        for (int maxLevel : {0, 3, -1}) {
            Block block = MakeBlock(keys, 5000, 3);
            SortKey key(keys, block.bytes.data(), block.bytes.data() + block.bytes.size());
            RecordingProgressBar progress;
            QuickSorter sorter(key, block.entries.data(), static_cast<std::int64_t>(block.entries.size()), &progress,
                               maxLevel);
            sorter.QuickSort(0, static_cast<std::int64_t>(block.entries.size()) - 1, 1);
            for (size_t k = 1; k < block.entries.size(); ++k) {
                ASSERT_LE(
                    keys.CompareRecords(key.Record(block.entries[k - 1].offset), key.Record(block.entries[k].offset)),
                    0)
                    << "keys '" << text << "' level " << maxLevel << " at " << k;
            }
        }
    }
}

enum class Shape { Random, FewValues, AllEqual, Sorted, Reversed };

// `count` records of the shape, each of up to 20 bytes from a small alphabet.
std::vector<std::string> MakeLines(Shape shape, int count, std::mt19937& random) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        std::string line;
        const int length = shape == Shape::FewValues ? 3 : static_cast<int>(random() % 21);
        for (int k = 0; k < length; ++k) line += "aab"[random() % 3];
        if (shape == Shape::AllEqual) line = "same";
        lines.push_back(line);
    }
    if (shape == Shape::Sorted || shape == Shape::Reversed) std::sort(lines.begin(), lines.end());
    if (shape == Shape::Reversed) std::reverse(lines.begin(), lines.end());
    return lines;
}

// The partition finds its exchanges a block of 128 entries at a time while more than two blocks
// lie between its ends: at every size on both sides of that, on each shape, in both orders,
// stable or not, and whether the prefixes or the records decide ties, the entries end in the
// order of the plain quicksort.
TEST(QuickSorterTest, ExchangesInBlocksKeepTheReferenceOrder) {
    std::mt19937 random(11);
    for (Shape shape : {Shape::Random, Shape::FewValues, Shape::AllEqual, Shape::Sorted, Shape::Reversed}) {
        for (int count : {255, 256, 257, 258, 259, 513, 4000}) {
            const std::vector<std::string> lines = MakeLines(shape, count, random);
            for (const char* text : {"2,3", "1,18", "2,2,1,1"}) {
                KeySet keys;
                ASSERT_EQ(keys.ParseKeyPositions(text), 0);
                const Block block = BlockOf(keys, lines);
                for (int order : {kAscending, kDescending}) {
                    for (bool stable : {false, true}) {
                        keys.m_nSortOrder = order;
                        SortKey key(keys, block.bytes.data(), block.bytes.data() + block.bytes.size());
                        key.SetStable(stable);
                        std::vector<SortEntry> entries = block.entries;
                        std::vector<std::string_view> records(entries.size());
                        std::transform(entries.begin(), entries.end(), records.begin(),
                                       [&key](const SortEntry& entry) { return key.Record(entry); });
                        QuickSorter(key, entries.data(), count, nullptr).QuickSort(0, count - 1, 1);
                        const auto byOrder = [&](std::string_view a, std::string_view b) {
                            const int byKeys = keys.CompareRecords(a, b);
                            if (byKeys != 0 || !stable) return byKeys;
                            return a.data() < b.data() ? -1 : (a.data() > b.data() ? 1 : 0);
                        };
                        test::ReferenceQuickSort<decltype(byOrder)>(byOrder, records).Sort(0, count - 1);
                        for (int k = 0; k < count; ++k) {
                            ASSERT_EQ(key.RecordStart(entries[k]), records[k].data())
                                << static_cast<int>(shape) << " " << count << " '" << text << "' " << order << " "
                                << stable << " at " << k;
                        }
                    }
                }
            }
        }
    }
}

// A stop asked for ends a large sort inside its first pass over the table, under the
// whole-record key (the prefix sort's radix passes) and under a key text (the partitions), on
// one thread and on two. There is no progress bar here, so no progress step can be what stops it.
TEST(QuickSorterTest, AStopEndsTheFirstPassOverALargeTable) {
    for (const char* text : {"", "1,100"}) {
        KeySet keys;
        ASSERT_EQ(keys.ParseKeyPositions(text), 0);
        Block block = MakeBlock(keys, 300000, 5);
        for (int threads : {1, 2}) {
            SortKey key(keys, block.bytes.data(), block.bytes.data() + block.bytes.size());
            const auto count = static_cast<std::int64_t>(block.entries.size());
            StopToken stop;
            stop.RequestStop();
            QuickSorter sorter(key, block.entries.data(), count, nullptr);
            sorter.StopWhen(stop);
            EXPECT_THROW(sorter.QuickSort(0, count - 1, threads), CommandStopped) << "'" << text << "' " << threads;
        }
    }
}

}  // namespace
}  // namespace ft
