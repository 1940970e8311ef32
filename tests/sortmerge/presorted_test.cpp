#include "sortmerge/presorted.h"

#include <gtest/gtest.h>

#include <algorithm>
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

std::vector<Case> Cases() {
    std::vector<std::string> sorted = PoolLines(3000, 7);
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> reversed(sorted.rbegin(), sorted.rend());
    std::vector<std::string> lastFirst = sorted;
    std::rotate(lastFirst.begin(), lastFirst.end() - 1, lastFirst.end());
    std::vector<std::string> swapped = sorted;
    std::swap(swapped[1500], swapped[2200]);
    return {{"Sorted", sorted, true, true},
            {"Reversed", reversed, true, true},
            {"AllTheSame", std::vector<std::string>(2000, "zelfde"), true, true},
            {"TwoLines", {"a", "b"}, true, true},
            {"LastLineFirst", lastFirst, false, false},
            {"TwoSwappedFarApart", swapped, false, false},
            {"Unordered", PoolLines(3000, 8), false, false}};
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
                const std::vector<SortEntry> before = entries;
                const auto last = static_cast<std::int64_t>(entries.size()) - 1;
                const bool taken = TakeOrderAsItStands(key, entries.data(), 0, last, threads, NeverStopped());
                const std::string where =
                    std::string(c.name) + " order " + std::to_string(order) + " threads " + std::to_string(threads);
                ASSERT_EQ(taken, order == kAscending ? c.ascendingTaken : c.descendingTaken) << where;
                for (size_t k = 0; k < entries.size(); ++k) {
                    if (!taken) {
                        ASSERT_TRUE(entries[k].offset == before[k].offset && !entries[k].IsSameAsBefore()) << where;
                        continue;
                    }
                    if (k == 0) continue;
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
