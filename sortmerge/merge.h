// The merge of two sorted files A and B into C under one of five merge codes. Both inputs are
// read ahead on one thread beside the merge and checked to be in order on the key fields
// there; the merge reports an order error when it reaches the record. Only a few blocks of each
// input are held, whatever the sizes of the files.
// C is written through a safe output file, whose full buffers are queued for the read-ahead
// thread to write while it has nothing to read. C replaces its target only when the merge ran to
// the end of both inputs: an order error, an input that cannot be read to its end, a write that
// fails or memory that runs out leaves an existing C as it was and creates none.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/commandresult.h"
#include "framework/operations.h"
#include "sortmerge/keyset.h"
#include "sortmerge/mergeencoding.h"
#include "sortmerge/mergeinput.h"
#include "sortmerge/mergeoptions.h"
#include "sortmerge/mergereadahead.h"
#include "textio/safefile.h"
#include "textio/writequeue.h"

namespace ft {

inline constexpr std::string_view kMergeDone = "Samenvoegen klaar";
inline constexpr std::string_view kMergeAborted = "Samenvoegen afgebroken";
inline constexpr std::string_view kMergeStopped = "Samenvoegen gestopt";

struct MergeCodeWrites;

class FileMerger {
public:
    FileMerger(const Operations& ops, const MergeOptions& options);

    // What "Voeg samen" does between its two data exchanges: resets the counters and runs
    // MergeFiles with the progress bar from 0 to 100 (back to 0 when it fails).
    CommandResult RunMerge();

    // Checks the settings, opens the files, merges and lists the six counts in the report box.
    // The status is kMergeDone when both inputs were merged to their end; after a refusal or an
    // error it is kMergeAborted, with the warning under "Oei" and, where a file was at fault, the
    // system's reason. A stop request ends it as kMergeStopped, C as it was.
    CommandResult MergeFiles();

    std::int64_t m_nMergeTotal = 0;  // bytes of A plus bytes of B, the divisor of the progress
    // The records are views into the blocks of their input, valid until the next record after
    // them is read. Each ends in a newline, also the last line of a file that has none.
    std::string_view m_recA;  // current record of A
    std::string_view m_recB;
    std::string_view m_prevA;  // the record of A before the current one
    std::string_view m_prevB;
    std::int64_t m_nReadA = 0;  // records read from A
    std::int64_t m_nReadB = 0;
    std::int64_t m_nWrittenC = 0;  // records written to C
    std::int64_t m_nTakenA = 0;    // records of A consumed alone (A's record came first)
    std::int64_t m_nTakenB = 0;
    std::int64_t m_nEqualPairs = 0;  // pairs of an A and a B record equal on the keys
    std::int64_t m_nDupA = 0;        // records of A equal on the keys to their predecessor
    std::int64_t m_nDupB = 0;
    bool m_bEofA = false;
    bool m_bEofB = false;
    KeySet m_keys;

private:
    void ResetCounters();
    bool CheckSettings();
    bool OpenFiles();
    bool MergeOpenFiles();
    bool SettleEncoding();
    LineEnd LineEndOfC() const;
    bool MergeLoop();
    int MergeInBlocks(const MergeCodeWrites& writes, int limit);
    template <bool kCrLf, typename Compare>
    int StepsInBlocks(const MergeCodeWrites& writes, int limit, Compare compare);
    CommandResult CloseFiles(bool merged);
    void GiveUpForMemory();
    CommandResult Aborted();
    CommandResult Stopped();
    bool ReadNextRecord(MergeInput& stream, std::string_view& record, std::int64_t& counter, std::string_view& previous,
                        int which);
    [[gnu::cold]] bool EndOfInput(const MergeInput& stream, std::string_view& record, std::string_view& previous,
                                  int which);
    [[gnu::cold]] bool RefuseOrder(std::string_view previous, std::string_view line, std::int64_t counter, int which);
    bool RefuseInput(const std::string& name, int error);
    bool RefuseOutput();
    void WriteMergedRecord(std::string_view record);
    std::string_view WithItsBom(std::string_view record) const;
    void ShowProgress();
    bool Refuse(std::string_view text);
    std::vector<std::string> CountLines() const;
    const std::string& NameOf(int which) const { return which == 1 ? m_options.m_strFileA : m_options.m_strFileB; }

    Operations m_ops;
    MergeOptions m_options;
    MergeInput m_fileA;
    MergeInput m_fileB;
    std::unique_ptr<WriteQueue> m_queueC;  // C's full buffers, written by the read-ahead thread when it is idle
    MergeReadAhead m_readAhead;            // declared after the inputs and the queue: stops before they go
    SafeOutputFile m_fileC;
    InputCopy m_copies[2];  // A and B where they could not be read twice, for the time it takes to open them
    // The first record of A and of B, where the byte-order mark before it is left out of it.
    const char* m_bomRecordA = nullptr;
    const char* m_bomRecordB = nullptr;
    bool m_bWriteFailed = false;               // a write to C failed; nothing more is written
    bool m_bStopped = false;                   // the stop request was seen at a progress step
    std::optional<Warning> m_refusal;          // the warning of the refusal or error that ended the merge
    std::optional<FileProblem> m_fileProblem;  // the file that could not be opened, read or written
    CommandResult m_outOfMemory;               // the refusal for memory that runs out, made while memory is there
};

}  // namespace ft
