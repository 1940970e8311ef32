#include "sortmerge/runmerge.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "framework/stoppingprogress.h"
#include "sortmerge/mergeinput.h"
#include "sortmerge/mergereadahead.h"
#include "textio/utf8.h"

namespace ft {

namespace {

// The current record of each run, in a tree of losers: each inner node holds the run that lost
// the match played there, and the winner of the whole tree, the run whose record comes next
// (the first in the sort's order, of equal ones the one of the earliest run), stands apart.
// When the winner's run moves on to its next record only the matches on the way from its leaf
// to the top are played again: one comparison a level. An ended run loses every match.
//
// Under the whole-record key each record's first eight bytes are held beside it as a number
// that orders as the bytes do (zero-padded: records end in their only newline, so none is a
// beginning of another, and a shorter one padded still orders first), so that most matches are
// decided without reading the records.
class RunTournament {
public:
    RunTournament(const KeySet& keys, size_t runs)
        : m_keys(keys), m_wholeRecord(keys.IsWholeRecord()), m_sign(keys.Sign()), m_heads(runs), m_losers(runs) {}

    // The first record of each run, before the first match (`ended` for a run without one).
    void Set(size_t run, std::string_view record, bool ended) {
        m_heads[run] = Head(record, ended, m_wholeRecord && !ended);
    }
    // Plays every match once all runs have their first record.
    void Play() { m_winner = m_heads.empty() ? 0 : Winner(1); }

    bool Done() const { return m_heads.empty() || m_heads[m_winner].ended; }
    size_t WinnerRun() const { return m_winner; }
    std::string_view WinnerRecord() const { return m_heads[m_winner].record; }
    // Under the whole-record key: the winner's first eight bytes as a number (else 0).
    std::uint64_t WinnerPrefix() const { return m_heads[m_winner].prefix; }

    // The winner's run has moved on to `record`, or ended.
    void Replace(std::string_view record, bool ended) {
        m_heads[m_winner] = Head(record, ended, m_wholeRecord && !ended);
        size_t winner = m_winner;
        for (size_t node = (winner + m_heads.size()) / 2; node > 0; node /= 2) {
            if (Before(m_losers[node], winner)) std::swap(m_losers[node], winner);
        }
        m_winner = winner;
    }

private:
    struct Head {
        Head() = default;
        Head(std::string_view r, bool e, bool cached) : record(r), prefix(cached ? PrefixOf(r) : 0), ended(e) {}
        std::string_view record;
        std::uint64_t prefix = 0;
        bool ended = true;
    };

    // The first eight bytes, the first the most significant, zeros past the record's end.
    static std::uint64_t PrefixOf(std::string_view record) {
        unsigned char bytes[8] = {};
        std::memcpy(bytes, record.data(), std::min<size_t>(8, record.size()));
        std::uint64_t prefix = 0;
        for (const unsigned char byte : bytes) prefix = prefix << 8 | byte;
        return prefix;
    }

    // Whether run a's record comes before run b's.
    bool Before(size_t a, size_t b) const {
        const Head& x = m_heads[a];
        const Head& y = m_heads[b];
        if (x.ended || y.ended) return !x.ended;
        if (m_wholeRecord && x.prefix != y.prefix) return (x.prefix < y.prefix) == (m_sign > 0);
        const int order = m_keys.CompareRecords(x.record, y.record);
        return order < 0 || (order == 0 && a < b);
    }

    // The first play: the winner of the subtree under `node`, its losers stored on the way.
    // Leaves are nodes size..2·size-1, standing for runs 0..size-1.
    size_t Winner(size_t node) {
        const size_t size = m_heads.size();
        if (node >= size) return node - size;
        const size_t left = Winner(2 * node);
        const size_t right = 2 * node + 1 < 2 * size ? Winner(2 * node + 1) : left;
        const bool leftWins = left == right || Before(left, right);
        m_losers[node] = leftWins ? right : left;
        return leftWins ? left : right;
    }

    const KeySet& m_keys;
    const bool m_wholeRecord;
    const int m_sign;
    std::vector<Head> m_heads;
    std::vector<size_t> m_losers;  // by inner node 1..size-1
    size_t m_winner = 0;
};

// The output's buffers: one being filled, the others queued or being written; the merge writes
// itself while more than kOutputQueued wait.
constexpr size_t kOutputBuffers = 4;
constexpr size_t kOutputBufferSize = size_t{1} << 20;
constexpr size_t kOutputQueued = 2;

// Writes the byte-order mark before `record` when it is the record still to be marked, which
// is marked only once. False when the write fails.
bool WriteMarked(SafeOutputFile& output, std::string_view record, std::string_view& marked) {
    if (marked.empty() || record != marked) return true;
    marked = {};
    return output.Write(kUtf8Bom);
}

}  // namespace

RunMerge::RunMerge(const KeySet& keys, const StopToken& stop)
    : m_keys(keys), m_stop(stop), m_queue(kOutputBuffers, kOutputBufferSize, kOutputQueued) {
    m_queue.OnQueued([this] { m_readAhead.Wake(); });
}

bool RunMerge::Merge(const std::vector<std::string>& paths, SafeOutputFile& output, LeftOutRecords* leftOut) {
    m_readError = 0;
    std::vector<std::unique_ptr<MergeInput>> inputs;
    std::vector<MergeInput*> lanes;
    inputs.reserve(paths.size());
    for (const std::string& path : paths) {
        inputs.push_back(std::make_unique<MergeInput>(TextMode::Binary));
        if (!inputs.back()->Open(path)) {
            m_readError = inputs.back()->Error();
            return false;
        }
        lanes.push_back(inputs.back().get());
    }
    // The read-ahead stops before the inputs go, however the merge ends; the output's buffers
    // still queued are written by the output's own flush.
    struct StopsReading {
        MergeReadAhead& readAhead;
        ~StopsReading() { readAhead.Stop(); }
    } stopsReading{m_readAhead};
    m_readAhead.Start(m_keys, lanes, &m_queue, ReadAheadInput::kSortRun);

    RunTournament heads(m_keys, inputs.size());
    // Takes the run's next record; false when the run has ended or could not be read to its
    // end (m_readError then says why).
    const auto next = [&](size_t run, std::string_view& record) {
        int outcome = 0;
        if (inputs[run]->Next(record, outcome)) return true;
        switch (inputs[run]->Failure()) {
        case InputFailure::kNone: break;
        case InputFailure::kRead: m_readError = inputs[run]->Error(); break;
        case InputFailure::kOutOfMemory: throw std::bad_alloc();
        }
        record = {};
        return false;
    };
    for (size_t run = 0; run < inputs.size(); ++run) {
        std::string_view record;
        const bool has = next(run, record);
        if (m_readError != 0) return false;
        heads.Set(run, record, !has);
    }
    heads.Play();
    // The record written or left out before the current one. It stays valid: its run has been
    // asked for one more record since, and a record lives until the second call after it.
    std::string_view previous;
    std::uint64_t previousPrefix = 0;
    bool first = true;
    std::string_view marked = leftOut != nullptr ? leftOut->markedRecord : std::string_view();
    // Under the whole-record key a record is equal on the keys exactly when it is the same
    // bytes, which differ already where the first eight do.
    const bool wholeRecord = m_keys.IsWholeRecord();
    constexpr unsigned kRecordsPerStopLook = 1 << 14;
    unsigned untilLook = kRecordsPerStopLook;
    while (!heads.Done()) {
        if (--untilLook == 0) {
            ThrowIfStopped(m_stop);
            untilLook = kRecordsPerStopLook;
        }
        const std::string_view record = heads.WinnerRecord();
        const std::uint64_t prefix = heads.WinnerPrefix();
        const bool left = leftOut != nullptr && !first && (!wholeRecord || prefix == previousPrefix) &&
                          ((leftOut->equalKeys && m_keys.CompareRecords(record, previous) == 0) ||
                           (leftOut->equalRecords && record == previous));
        if (left) {
            ++leftOut->count;
            if (leftOut->shown) leftOut->shown(record);
        } else if (!WriteMarked(output, record, marked) || !output.WriteRecord(record)) {
            return false;
        }
        previous = record;
        previousPrefix = prefix;
        first = false;
        std::string_view following;
        const bool has = next(heads.WinnerRun(), following);
        if (m_readError != 0) return false;
        heads.Replace(following, !has);
    }
    return true;
}

}  // namespace ft
