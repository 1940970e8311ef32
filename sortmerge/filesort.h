// The file sort: loads a whole text file into one block, sorts an entry table over it on the key
// fields, and writes the records in their sorted order, leaving out records that equal their
// predecessor as the options say and listing the left-out ones in the report box.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/commandresult.h"
#include "framework/operations.h"
#include "sortmerge/keyset.h"
#include "sortmerge/sortkey.h"
#include "sortmerge/sortoptions.h"
#include "sortmerge/sortstatus.h"
#include "textio/inputfile.h"
#include "textio/largeblock.h"
#include "textio/lineend.h"
#include "textio/safefile.h"

namespace ft {

class FileSorter {
public:
    FileSorter(const Operations& ops, const SortOptions& options);

    // What "Sorteer" does: SortFile, then the record block and the entry table are given back.
    CommandResult RunSort(const std::string& input, const std::string& output, std::string_view keys);

    // Sorts `input` into `output`, or over `input` when `output` is empty. The status text tells
    // how it ended (sortmerge/sortstatus.h); memory that runs out anywhere ends it as
    // "Onvoldoende geheugen" with nothing written.
    CommandResult SortFile(const std::string& input, const std::string& output, std::string_view keys);

    // Frees the record block and the entry table.
    void Release();

    // Threads the sort may use (default: the machine's cores, at most kMaxThreads).
    void SetThreads(int threads) { m_threads = threads; }

    // The load, the layout and the write cut their work into one part per thread, and the sorts
    // share their ranges among any number of threads. Two is what the sort has been measured
    // with (the machines it runs on have two cores); more would work but is untried.
    static constexpr int kMaxThreads = 2;

    // Of the last sort: the runs it wrote to temporary files (0 when it sorted in memory), and
    // the merge passes over them.
    int RunsWritten() const { return m_runsWritten; }
    int MergePasses() const { return m_mergePasses; }

    std::int64_t m_nRecordCount = 0;
    std::int64_t m_nEqualCount = 0;
    KeySet m_keys;

private:
    // LoadRecords and LayOut: the entries would not fit the budget beside the records.
    static constexpr std::int64_t kDoesNotFit = -1;

    CommandResult SortSteps(const std::string& input, const std::string& output, std::string_view keys);
    CommandResult SortInMemory(std::int64_t count, InputFile& in, const std::string& target);
    std::int64_t LoadRecords(InputFile& input);
    void UseBlock(char* block, size_t size);
    std::int64_t LayOut(bool firstPart, bool mustFit);

    // The sort of an input that does not fit its budget (sortmerge/filesortparts.cpp).
    class SortedRuns;
    CommandResult SortInParts(InputFile& in, const std::string& input, const std::string& target);
    void KeepBomRecordForRuns();
    bool WriteRun(std::int64_t count, SortedRuns& runs);
    CommandResult MergeRuns(SortedRuns& runs, const std::string& target);
    const char* EndLastLine();
    bool SettleEncoding();
    void LeaveOutBom();
    std::string_view WithItsBom(std::string_view record) const;
    std::vector<char*> CutIntoParts(int parts) const;
    std::vector<std::int64_t> FirstIndexOfParts(const std::vector<char*>& cuts) const;
    void LayEntries(char* line, const char* end, const char* appended, SortEntry* entry) const;
    void QuickSort(std::int64_t lo, std::int64_t hi);
    bool WriteRecords(SafeOutputFile& output, std::int64_t n);
    void ListLeftOut(std::int64_t n);

    // A stretch of the output: a contiguous part of the sorted records, or (with LF line ends)
    // records that lie back to back in the block. Either copied into its chunk's bytes in the
    // form it is written in, line ends included, or records from the block that get their line
    // end as they are written.
    struct OutputPiece {
        std::string_view bytes;
        bool asWritten;  // copied into the chunk in its written form
    };

    // A run of sorted records as they are to be written, with the ones left out of it. Short
    // records are copied into `bytes` in their written form by the thread that gathers them;
    // long ones are written from where they lie in the block. `pieces` holds both, in order;
    // `bytes` is sized once and never moves.
    struct OutputChunk {
        char* bytes = nullptr;  // room for the copied records, in m_chunkBytes
        size_t used = 0;
        std::vector<OutputPiece> pieces;
        std::vector<std::string_view> shown;  // left-out records, when they are streamed
        std::int64_t leftOut = 0;
    };
    // The chunks that the threads gather together, and that are then written in order.
    using OutputRound = std::vector<OutputChunk>;
    // Two rounds: one gathered while the other is written. Kept from one run to the next, as
    // is the memory of their chunks' bytes: one block, in huge pages where the kernel has them,
    // each page touched first by the copy that fills it.
    std::array<OutputRound, 2> m_writeRounds;
    LargeBlock<char> m_chunkBytes;
    void SetUpWriteRounds();
    void CopyRecord(std::string_view record, OutputChunk& chunk) const;
    void AddView(std::string_view record, OutputChunk& chunk) const;
    static bool WriteChunk(SafeOutputFile& output, const OutputChunk& chunk);
    void GatherRound(std::int64_t from, std::int64_t n, OutputRound& round, std::atomic<int>& nextChunk) const;
    bool WriteRound(SafeOutputFile& output, const OutputRound& round);
    bool IsLeftOut(std::int64_t k, std::string_view record, std::string_view previous) const;
    void GatherChunk(std::int64_t from, std::int64_t to, OutputChunk& chunk) const;

    Operations m_ops;
    SortOptions m_options;
    int m_threads;
    FileBytes m_recordBlock;  // the whole input's records, when it is read whole
    char* m_block = nullptr;  // the records being sorted, back to back, each ending in a newline
    size_t m_blockSize = 0;
    LargeBlock<SortEntry> m_entries;    // one entry per record, permuted by the sort
    std::uint64_t m_entryCapacity = 0;  // the entries m_entries has room for
    std::unique_ptr<SortKey> m_sortKey;
    std::uint64_t m_budget = 0;              // the memory the sort may use
    LineEnd m_writtenLineEnd = LineEnd::LF;  // the line end the write gives records
    bool m_leaveOutInWrite = true;           // the write leaves records out as the options say
    int m_runError = 0;                      // why a run could not be made or written
    int m_runsWritten = 0;
    int m_mergePasses = 0;
    LineEnd m_lineEnd = LineEnd::LF;
    bool m_notUtf8 = false;             // UTF-8 was asked for, and the input is not valid UTF-8
    const char* m_bomRecord = nullptr;  // the first record, when the byte-order mark before it is left out
    // The same record in a sort in runs, which hold it without its mark: its bytes, for the
    // last merge to write the mark before it (empty when there is none).
    std::string m_bomRecordInRuns;
    CommandResult m_outOfMemory;  // the result for memory that runs out, made while memory is there
};

}  // namespace ft
