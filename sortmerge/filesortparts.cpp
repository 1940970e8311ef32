// The file sort of an input that does not fit its memory budget. The input is read in parts
// that fit (RunReader); each part is sorted as a whole file would be, and written as a run to a
// temporary file of its own; the runs are then merged into the output, as many at once as the
// budget allows, in more than one pass only where there are more runs than that. An input whose
// first part is all of it is sorted in memory as any file that fits.
//
// Under a key text each run is sorted stably and the merge takes equal records from the
// earlier run first, so records equal on the keys keep their input order. Records that the
// options leave out are left out of the runs already, except where they are listed ("Toon
// gelijke"): then the last merge leaves them out, so that they are listed in output order.
// A run holds its records as they are in memory, each ending in one newline, and is read back
// in binary mode; the last merge writes the output's line end.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/format.h"
#include "framework/stoppingprogress.h"
#include "sortmerge/filesort.h"
#include "sortmerge/mergereadahead.h"
#include "sortmerge/quicksort.h"
#include "sortmerge/runmerge.h"
#include "sortmerge/runreader.h"
#include "textio/temporaryfiles.h"

namespace ft {

namespace {
// The progress bar: the runs fill the first half, the merge the second.
constexpr int kRunsProgress = 50;
}  // namespace

// The runs written so far, in the order of the input's parts, and the folder they are in. Each
// is removed when it has been merged, and all that are left when the sort ends, however it ends.
class FileSorter::SortedRuns {
public:
    explicit SortedRuns(std::string folder) : m_folder(std::move(folder)) {}

    const std::string& Folder() const { return m_folder; }
    size_t Count() const { return m_runs.size(); }

    // A new run file at the end, open for writing (-1 with errno when it cannot be made).
    int Add() {
        m_runs.push_back(std::make_unique<TemporaryFile>());
        return m_runs.back()->Create(m_folder);
    }

    // The paths of runs first..first+count-1.
    std::vector<std::string> Paths(size_t first, size_t count) const {
        std::vector<std::string> paths;
        for (size_t r = first; r < first + count; ++r) paths.push_back(m_runs[r]->Path());
        return paths;
    }

    // The bytes of run r (0 when it cannot be looked at).
    std::uint64_t Bytes(size_t r) const {
        struct stat status {};
        return ::stat(m_runs[r]->Path().c_str(), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    }

    // Of the windows of `count` consecutive runs, the first of the one with the fewest bytes.
    size_t SmallestWindow(size_t count) const {
        std::vector<std::uint64_t> bytes;
        for (size_t r = 0; r < m_runs.size(); ++r) bytes.push_back(Bytes(r));
        std::uint64_t sum = 0;
        for (size_t r = 0; r < count; ++r) sum += bytes[r];
        std::uint64_t least = sum;
        size_t first = 0;
        for (size_t r = count; r < bytes.size(); ++r) {
            sum = sum + bytes[r] - bytes[r - count];
            if (sum < least) {
                least = sum;
                first = r - count + 1;
            }
        }
        return first;
    }

    // Runs first..first+count-1 are merged into the run added last: they go, and it takes
    // their place.
    void Replace(size_t first, size_t count) {
        std::unique_ptr<TemporaryFile> merged = std::move(m_runs.back());
        m_runs.pop_back();
        m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(first),
                     m_runs.begin() + static_cast<std::ptrdiff_t>(first + count));
        m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(first), std::move(merged));
    }

private:
    std::string m_folder;
    std::vector<std::unique_ptr<TemporaryFile>> m_runs;
};

namespace {

// How many runs one merge reads at once: as many as their read-ahead blocks fit the budget,
// at least two.
size_t RunsPerMerge(std::uint64_t budget) {
    return static_cast<size_t>(std::max<std::uint64_t>(2, budget / MergeReadAhead::kBytesPerInput));
}

}  // namespace

CommandResult FileSorter::SortInParts(InputFile& in, const std::string& input, const std::string& target) {
    RunReader reader(in, m_budget, 1);
    SortedRuns runs(TemporaryFolder(m_options.m_strTempFolder));
    const std::uint64_t length = in.Length();
    m_ops.progress.SetPos(0);
    char* part = nullptr;
    size_t size = 0;
    bool firstPart = true;
    while (reader.Next(part, size)) {
        ThrowIfStopped(m_ops.stop);
        UseBlock(part, size);
        const std::int64_t count = LayOut(firstPart, false);
        if (firstPart && count > 0 && m_keys.LeavesOutByteOrderMark()) LeaveOutBom();
        if (firstPart && reader.AtEnd()) return SortInMemory(count, in, target);
        if (firstPart) KeepBomRecordForRuns();
        firstPart = false;
        if (!WriteRun(count, runs)) {
            return SortFailed(kSortCannotWrite, FileProblem{runs.Folder(), m_runError, FileRole::kOutput});
        }
        if (length > 0) {
            m_ops.progress.SetPos(
                static_cast<int>(std::min<std::uint64_t>(length, reader.Consumed()) * kRunsProgress / length));
        }
    }
    ThrowIfStopped(m_ops.stop);
    if (in.Error() != 0) return SortFailed(kSortNoInput, FileProblem{input, in.Error()});
    // An empty input: no part at all.
    if (firstPart) {
        UseBlock(nullptr, 0);
        return SortInMemory(0, in, target);
    }
    in.Close();
    // The merge has the budget to itself.
    reader.Release();
    Release();
    return MergeRuns(runs, target);
}

// A first record whose byte-order mark the keys leave out goes into its run without the mark,
// so that the runs hold what their order compared; the last merge writes the mark before it.
// Under a key text equal keys keep their input order in runs, so the first record comes first
// of all records the same as it: the last merge marks the first one it writes.
void FileSorter::KeepBomRecordForRuns() {
    m_bomRecordInRuns.clear();
    if (m_bomRecord == nullptr) return;
    const std::string_view record = m_sortKey->Record(m_entries.get()[0]);
    m_bomRecordInRuns.assign(record);
    m_bomRecord = nullptr;
}

// Sorts the part laid out in the block and writes it to a new run. False when the run cannot
// be made or written (m_runError says why).
bool FileSorter::WriteRun(std::int64_t count, SortedRuns& runs) {
    m_nRecordCount += count;
    // Under a key text a run is sorted stably; under the whole-record key equal records are
    // the same bytes, and the order of the prefix sort is as good.
    if (count > 0) {
        m_sortKey->SetStable(true);
        QuickSorter(*m_sortKey, m_entries.get(), count, nullptr).QuickSort(0, count - 1, m_threads);
    }
    const int fd = runs.Add();
    if (fd < 0) {
        m_runError = errno;
        return false;
    }
    ++m_runsWritten;
    SafeOutputFile run(LineEnd::LF);
    run.OpenStream(fd);
    m_writtenLineEnd = LineEnd::LF;
    m_leaveOutInWrite = !m_options.m_bShowEqual;
    const bool written = WriteRecords(run, count) && run.Commit();
    if (!written) m_runError = run.Error();
    return written;
}

// Merges the runs, in passes of as many as the budget allows, the last into the target.
CommandResult FileSorter::MergeRuns(SortedRuns& runs, const std::string& target) {
    const size_t perMerge = RunsPerMerge(m_budget);
    RunMerge merge(m_keys, m_ops.stop);
    const auto runsFailed = [&](int error) {
        return SortFailed(kSortCannotWrite, FileProblem{runs.Folder(), error, FileRole::kOutput});
    };
    // Where there are more runs than one merge reads, earlier merges each take consecutive
    // runs (so that runs stay in the order of the input) and make one of them, no more of them
    // than it takes to leave as many as the last merge reads: the smallest such group first, so
    // that as few bytes as may be are written twice.
    while (runs.Count() > perMerge) {
        ++m_mergePasses;
        ThrowIfStopped(m_ops.stop);
        const size_t count = std::min(perMerge, runs.Count() - perMerge + 1);
        const size_t first = runs.SmallestWindow(count);
        const std::vector<std::string> paths = runs.Paths(first, count);
        const int fd = runs.Add();
        if (fd < 0) return runsFailed(errno);
        SafeOutputFile merged(LineEnd::LF);
        merged.WriteThrough(&merge.OutputQueue());
        merged.OpenStream(fd);
        if (!merge.Merge(paths, merged, nullptr) || !merged.Commit()) {
            return runsFailed(merge.ReadError() != 0 ? merge.ReadError() : merged.Error());
        }
        runs.Replace(first, count);
    }
    m_ops.progress.SetPos(kRunsProgress);

    LeftOutRecords leftOut;
    leftOut.equalKeys = m_options.m_bSkipEqualKeys;
    leftOut.equalRecords = m_options.m_bSkipEqualRecords;
    // The listed records are copied, as the runs' blocks they lie in are read into again.
    std::vector<std::string> kept;
    if (m_options.m_bShowEqual) {
        if (m_options.m_bStreamShown) {
            m_ops.report.ResetContent();
            leftOut.shown = [this](std::string_view record) {
                m_ops.report.AddString(TrailingWhiteSpaceTrimmed(record));
            };
        } else {
            leftOut.shown = [&kept](std::string_view record) { kept.emplace_back(TrailingWhiteSpaceTrimmed(record)); };
        }
    }
    SafeOutputFile out(m_lineEnd);
    out.WriteThrough(&merge.OutputQueue());
    if (!out.Open(target, m_ops.specialFiles))
        return SortFailed(kSortCannotWrite, FileProblem{target, out.Error(), FileRole::kOutput});
    leftOut.markedRecord = m_bomRecordInRuns;
    ++m_mergePasses;
    if (!merge.Merge(runs.Paths(0, runs.Count()), out, &leftOut)) {
        if (merge.ReadError() != 0) return runsFailed(merge.ReadError());
        return SortFailed(kSortCannotWrite, FileProblem{target, out.Error(), FileRole::kOutput});
    }
    m_nEqualCount += leftOut.count;
    CommandResult done = SortDone(m_nRecordCount, m_nEqualCount);
    std::vector<std::string_view> shown(kept.begin(), kept.end());
    if (!out.Commit()) return SortFailed(kSortCannotWrite, FileProblem{target, out.Error(), FileRole::kOutput});
    m_ops.progress.SetPos(100);
    if (!m_options.m_bStreamShown) {
        m_ops.report.ResetContent();
        m_ops.report.AddStrings(shown);
    }
    return done;
}

}  // namespace ft
