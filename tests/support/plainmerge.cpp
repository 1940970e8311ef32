/*
 * Merges two sorted inputs held in memory. Both are split into records up front, then the current
 * record of each side is compared, and the lower one, or the matching pair, is counted and perhaps
 * written before that side reads on. Each read checks the order against the record before it. An
 * order error ends the merge at once, with the warning set, no report, and C holding what was
 * written until then. Records end in "\n" throughout; only the writing step puts C's own line end
 * in its place.
 */
#include "support/plainmerge.h"

#include <cstdio>

#include "sortmerge/keyset.h"
#include "support/codepointkeys.h"

namespace ft::test {

namespace {

// One input: its records, the one read last, and its counts.
struct PlainInput {
    std::vector<std::string> records;
    size_t next = 0;
    // Points into `records`, which therefore must not grow or shrink once reading has begun.
    const std::string* current = nullptr;  // null once the input is exhausted
    std::int64_t read = 0;
    std::int64_t equal = 0;
    std::int64_t taken = 0;
};

// The record for a message, with its newline; a body over 200 bytes is cut to its first 200 and
// "...".
std::string Shown(const std::string& record) {
    const std::string body = record.substr(0, record.size() - 1);
    return body.size() <= 200 ? record : body.substr(0, 200) + "...\n";
}

// The first line end of a file's bytes: "\r\n", "\n", or empty when no line has a newline.
std::string FirstLineEnd(std::string_view bytes) {
    const size_t newline = bytes.find('\n');
    if (newline == std::string_view::npos) return "";
    return newline > 0 && bytes[newline - 1] == '\r' ? "\r\n" : "\n";
}

}  // namespace

// Bytes that end in a newline give no extra empty record, and empty bytes give none at all:
// "a\r\n\nb" becomes "a\n", "\n", "b\n".
std::vector<std::string> PlainRecords(std::string_view bytes) {
    std::vector<std::string> records;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t newline = bytes.find('\n', at);
        if (newline == std::string_view::npos) {
            records.push_back(std::string(bytes.substr(at)) + "\n");
            break;
        }
        std::string record(bytes.substr(at, newline - at));
        // Only the one CR directly before the newline goes; a CR ending a last line without
        // newline stays data.
        if (!record.empty() && record.back() == '\r') record.pop_back();
        records.push_back(record + "\n");
        at = newline + 1;
    }
    return records;
}

PlainMergeResult PlainMerge(std::string_view a, std::string_view b, std::string_view keys, int order, int code,
                            const std::string& nameA, const std::string& nameB, PlainKeys counting) {
    KeySet keySet;
    keySet.m_nSortOrder = order;
    keySet.ParseKeyPositions(keys);
    // A's first line end decides for C; B's counts only when A has no newline.
    std::string lineEnd = FirstLineEnd(a);
    if (lineEnd.empty()) lineEnd = FirstLineEnd(b);
    if (lineEnd.empty()) lineEnd = "\n";

    PlainMergeResult result;
    PlainInput inputs[2] = {{PlainRecords(a)}, {PlainRecords(b)}};
    const std::string* names[2] = {&nameA, &nameB};
    const CodePointOrder codePoints(keySet);
    auto compare = [&](const std::string& x, const std::string& y) {
        return counting == PlainKeys::kCodePoints ? codePoints(x, y) : keySet.CompareRecords(x, y);
    };
    const std::string* withBom[2] = {nullptr, nullptr};
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // With the whole record as key the mark stays in the record and is compared along with it.
    for (int i = 0; i < 2 && counting == PlainKeys::kCodePoints && !keySet.IsWholeRecord(); ++i) {
        std::vector<std::string>& records = inputs[i].records;
        if (records.empty() || records[0].rfind(kBom, 0) != 0) continue;
        records[0].erase(0, kBom.size());
        withBom[i] = &records[0];
    }
    std::int64_t written = 0;
    std::int64_t pairs = 0;
    auto write = [&](const std::string& record) {
        // Recognised by address, not content, so callers must pass the stored record and not a
        // copy. The mark goes where its record lands in C, which need not be the start.
        if (&record == withBom[0] || &record == withBom[1]) result.c += kBom;
        result.c += record.substr(0, record.size() - 1) + lineEnd;
        ++written;
    };
    // Reads the next record of input i; false on an order error.
    auto readNext = [&](int i) {
        PlainInput& in = inputs[i];
        if (in.next == in.records.size()) {
            in.current = nullptr;
            return true;
        }
        const std::string& record = in.records[in.next++];
        ++in.read;
        if (in.current != nullptr) {
            const int outcome = compare(record, *in.current);
            if (outcome < 0) {
                result.warning = "Volgordefout record " + std::to_string(in.read) + "\n" + Shown(*in.current) +
                                 Shown(record) + "\n" + *names[i];
                return false;
            }
            // Counts records equal to the one before: three equal records in a row add 2.
            if (outcome == 0) ++in.equal;
        }
        in.current = &record;
        return true;
    };

    if (!readNext(0) || !readNext(1)) return result;
    while (inputs[0].current != nullptr || inputs[1].current != nullptr) {
        // An exhausted input counts as the higher one, so the rest of the other drains as
        // unmatched.
        const int d = inputs[0].current == nullptr   ? 1
                      : inputs[1].current == nullptr ? -1
                                                     : compare(*inputs[0].current, *inputs[1].current);
        if (d < 0) {
            // With A = 1, 2 and B = 2, 3, code 1 writes 1; code 2 writes 1, 3; code 3 writes A's
            // 2; code 4 writes 1, B's 2, 3; code 5 writes 1, 2, 2, 3.
            if (code == 1 || code == 2 || code == 4 || code == 5) write(*inputs[0].current);
            ++inputs[0].taken;
            if (!readNext(0)) return result;
        } else if (d > 0) {
            if (code == 2 || code == 4 || code == 5) write(*inputs[1].current);
            ++inputs[1].taken;
            if (!readNext(1)) return result;
        } else {
            if (code == 3 || code == 5) write(*inputs[0].current);
            if (code == 4 || code == 5) write(*inputs[1].current);
            // A match uses up one record of each side, so with 2, 2 in A and a single 2 in B, the
            // second 2 counts as unmatched.
            ++pairs;
            if (!readNext(0) || !readNext(1)) return result;
        }
    }
    result.done = true;
    auto line = [](const char* format, std::int64_t n, const char* name) {
        char text[100];
        std::snprintf(text, sizeof text, format, static_cast<long>(n), name);
        return std::string(text);
    };
    // After a full merge, each input's records read equal its unmatched ones plus the pairs,
    // whichever code chose what was written.
    result.report = {
        "Aantal records A: " + std::to_string(inputs[0].read) + ", waarvan gelijk: " + std::to_string(inputs[0].equal),
        "Aantal records B: " + std::to_string(inputs[1].read) + ", waarvan gelijk: " + std::to_string(inputs[1].equal),
        "Aantal records C: " + std::to_string(written),
        line("%6ld uit bestand %s", inputs[0].taken, "A"),
        line("%6ld uit bestand %s", inputs[1].taken, "B"),
        line("%6ld gelijken uit bestand %s en bestand B", pairs, "A"),
    };
    return result;
}

}  // namespace ft::test
