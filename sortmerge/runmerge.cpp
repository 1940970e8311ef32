#include "sortmerge/runmerge.h"

#include <memory>
#include <new>

#include "framework/stoppingprogress.h"
#include "sortmerge/mergeinput.h"
#include "sortmerge/mergereadahead.h"

namespace ft {

namespace {

// The current record of each run that still has one, in a heap whose top is the record that
// comes next: the first in the sort's order, of equal ones the one of the earliest run.
class RunHeads {
public:
    explicit RunHeads(const KeySet& keys) : m_keys(keys) {}

    struct Head {
        std::string_view record;
        size_t run;
    };

    void Add(const Head& head) {
        m_heads.push_back(head);
        for (size_t at = m_heads.size() - 1; at > 0 && Before(m_heads[at], m_heads[(at - 1) / 2]); at = (at - 1) / 2) {
            std::swap(m_heads[at], m_heads[(at - 1) / 2]);
        }
    }
    bool Empty() const { return m_heads.empty(); }
    const Head& Top() const { return m_heads.front(); }

    // The top run's next record takes its place.
    void ReplaceTop(std::string_view record) {
        m_heads.front().record = record;
        SiftDown();
    }
    // The top run has ended.
    void RemoveTop() {
        m_heads.front() = m_heads.back();
        m_heads.pop_back();
        SiftDown();
    }

private:
    bool Before(const Head& a, const Head& b) const {
        const int order = m_keys.CompareRecords(a.record, b.record);
        return order < 0 || (order == 0 && a.run < b.run);
    }
    void SiftDown() {
        const size_t size = m_heads.size();
        for (size_t at = 0;;) {
            size_t first = at;
            const size_t left = 2 * at + 1;
            if (left < size && Before(m_heads[left], m_heads[first])) first = left;
            if (left + 1 < size && Before(m_heads[left + 1], m_heads[first])) first = left + 1;
            if (first == at) return;
            std::swap(m_heads[at], m_heads[first]);
            at = first;
        }
    }

    const KeySet& m_keys;
    std::vector<Head> m_heads;
};

}  // namespace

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
    // Declared after the inputs: it stops before they go.
    MergeReadAhead readAhead;
    readAhead.Start(m_keys, lanes);

    RunHeads heads(m_keys);
    // Takes the run's next record; false when the run could not be read to its end.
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
        if (next(run, record)) heads.Add({record, run});
        if (m_readError != 0) return false;
    }
    // The record written or left out before the current one. It stays valid: its run has been
    // asked for one more record since, and a record lives until the second call after it.
    std::string_view previous;
    bool first = true;
    constexpr unsigned kRecordsPerStopLook = 1 << 14;
    unsigned untilLook = kRecordsPerStopLook;
    while (!heads.Empty()) {
        if (--untilLook == 0) {
            ThrowIfStopped(m_stop);
            untilLook = kRecordsPerStopLook;
        }
        const RunHeads::Head head = heads.Top();
        const std::string_view record = head.record;
        const bool left = leftOut != nullptr && !first &&
                          ((leftOut->equalKeys && m_keys.CompareRecords(record, previous) == 0) ||
                           (leftOut->equalRecords && record == previous));
        if (left) {
            ++leftOut->count;
            if (leftOut->shown) leftOut->shown(record);
        } else if (!output.WriteRecord(record)) {
            return false;
        }
        previous = record;
        first = false;
        std::string_view following;
        if (next(head.run, following)) {
            heads.ReplaceTop(following);
        } else {
            if (m_readError != 0) return false;
            heads.RemoveTop();
        }
    }
    return true;
}

}  // namespace ft
