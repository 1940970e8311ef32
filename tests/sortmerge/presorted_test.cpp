#include "sortmerge/presorted.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace ft {
namespace {

// Lines of a few letters, drawn from a small pool so that many are the same.
std::vector<std::string> PoolLines(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::string> lines;
    for (size_t i = 0; i < count; ++i) {
        const auto n = static_cast<unsigned>(random() % 200);
        lines.push_back(std::string(n % 5 + 1, static_cast<char>('a' + n % 7)) + std::to_string(n % 23));
    }
    return lines;
}

struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool ascendingTaken;   // taken as it stands by the ascending sort
    bool descendingTaken;  // and by the descending one
};

// Sorted lines in the order of a sort that compares lines without their newline: a line
// that is the beginning of another followed by a tab comes before it there, after it here (the
// newline that ends it orders above the tab).
std::vector<std::string> OrderOfAnotherTool(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<Case> Cases() {
    std::vector<std::string> sorted = PoolLines(20000, 7);
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> reversed(sorted.rbegin(), sorted.rend());
    std::vector<std::string> nearPlaces = sorted;
    std::swap(nearPlaces[700], nearPlaces[705]);
    // Two lines from either side of the end of a run of the same lines, swapped: mending them
    // puts each among lines the same as itself, whose marks change.
    std::vector<std::string> acrossRunEnd = sorted;
    const size_t runEnd =
        static_cast<size_t>(std::adjacent_find(sorted.begin() + 100, sorted.end(), std::not_equal_to<>()) -
                            sorted.begin()) +
        1;
    std::swap(acrossRunEnd[runEnd - 2], acrossRunEnd[runEnd]);
    // Two runs the wrong way round, the second starting where the second thread's share does.
    std::vector<std::string> twoRunsReversed(1000, "b");
    twoRunsReversed.insert(twoRunsReversed.end(), 1000, "a");
    std::vector<std::string> otherTool = PoolLines(20000, 9);
    for (const char* line : {"copyright", "copyright\t2005", "copyright\t2006", "files", "files\t*"}) {
        otherTool.insert(otherTool.end(), 40, line);
    }
    otherTool = OrderOfAnotherTool(otherTool);
    std::vector<std::string> otherToolReversed(otherTool.rbegin(), otherTool.rend());
    std::vector<std::string> firstHundredLast = sorted;
    std::rotate(firstHundredLast.begin(), firstHundredLast.begin() + 100, firstHundredLast.end());
    std::vector<std::string> swapped = sorted;
    std::swap(swapped[5000], swapped[16000]);
    // In order for longer than one thread's share, with many the same: the check marks them on
    // its way before it finds the rest out of order.
    std::vector<std::string> sortedThenNot(sorted.begin(), sorted.begin() + 15000);
    for (const std::string& line : PoolLines(5000, 10)) sortedThenNot.push_back(line);
    return {{"Sorted", sorted, true, true},
            {"Reversed", reversed, true, true},
            {"AllTheSame", std::vector<std::string>(2000, "zelfde"), true, true},
            {"TwoLines", {"a", "b"}, true, true},
            {"TwoNeighboursSwapped", nearPlaces, true, true},
            {"SwappedAcrossRunEnd", acrossRunEnd, true, true},
            {"TwoRunsReversed", twoRunsReversed, true, true},
            {"SortedByAnotherTool", otherTool, true, true},
            {"ReversedByAnotherTool", otherToolReversed, true, true},
            // One disorder each, but mending them moves more entries than there are.
            {"FirstHundredLast", firstHundredLast, false, false},
            {"TwoSwappedFarApart", swapped, false, false},
            {"SortedThenNot", sortedThenNot, false, false},
            {"Unordered", PoolLines(20000, 8), false, false}};
}

// A table over the lines as the sort lays it out, run through the check; the records it ends
// with, in order, and which entries are marked.
TEST(PresortedTest, TakesOnlyOrderedTablesAndMarksTheSameRecords) {
    for (const Case& c : Cases()) {
        for (const int order : {kAscending, kDescending}) {
            for (const int threads : {1, 2}) {
                std::string block;
                std::vector<std::uint64_t> offsets;
                for (const std::string& line : c.lines) {
                    offsets.push_back(block.size());
                    block += line + '\n';
                }
                KeySet keys;
                keys.m_nSortOrder = order;
                const SortKey key(keys, block.data(), block.data() + block.size());
                std::vector<SortEntry> entries;
                for (const std::uint64_t offset : offsets) {
                    const std::string_view record = key.Record(offset);
                    key.SetEntry(entries.emplace_back(), record.data(), record.size());
                }
                const auto last = static_cast<std::int64_t>(entries.size()) - 1;
                const bool taken = TakeOrderAsItStands(key, entries.data(), 0, last, threads, NeverStopped());
                const std::string where =
                    std::string(c.name) + " order " + std::to_string(order) + " threads " + std::to_string(threads);
                ASSERT_EQ(taken, order == kAscending ? c.ascendingTaken : c.descendingTaken) << where;
                if (!taken) {
                    // Left for the sort: the same entries in an order of theirs, none marked.
                    std::vector<std::uint64_t> offsetsAfter;
                    for (const SortEntry& entry : entries) {
                        ASSERT_FALSE(entry.IsSameAsBefore()) << where;
                        offsetsAfter.push_back(entry.offset);
                    }
                    std::sort(offsetsAfter.begin(), offsetsAfter.end());
                    ASSERT_EQ(offsetsAfter, offsets) << where;
                    continue;
                }
                for (size_t k = 1; k < entries.size(); ++k) {
                    const std::string_view a = key.Record(entries[k - 1]);
                    const std::string_view b = key.Record(entries[k]);
                    ASSERT_LE(keys.CompareRecords(a, b), 0) << where << " at " << k;
                    ASSERT_EQ(entries[k].IsSameAsBefore(), a == b) << where << " at " << k;
                }
            }
        }
    }
}

}  // namespace
}  // namespace ft
