// The merge of two sorted files A and B into C under one of five merge codes. Both inputs are
// read line by line and checked to be in order on the key fields as they are read; only the
// current and the previous record of each input are held, whatever the sizes of the files.
// C is written through a safe output file, so a write that fails leaves the old C as it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/operations.h"
#include "sortmerge/keyset.h"
#include "sortmerge/mergeoptions.h"
#include "textio/linereader.h"
#include "textio/safefile.h"

namespace ft {

inline constexpr std::string_view kMergeDone = "Samenvoegen klaar";
inline constexpr std::string_view kMergeAborted = "Samenvoegen afgebroken";

class FileMerger {
public:
    FileMerger(const Operations& ops, const MergeOptions& options);

    // What "Voeg samen" does between its two data exchanges: resets the counters, runs
    // MergeFiles with the progress bar from 0 to 100 (back to 0 when it fails) and returns the
    // status text, kMergeDone or kMergeAborted.
    std::string RunMerge();

    // Checks the settings, opens the files, merges and lists the six counts in the report box.
    // 1 when both inputs were merged to their end, 0 after a refusal or an error (a warning
    // box has then been shown).
    int MergeFiles();

    std::int64_t m_nMergeTotal = 0;  // bytes of A plus bytes of B, the divisor of the progress
    std::string m_szRecA;            // current record of A, with its newline if it has one
    std::string m_szRecB;
    std::string m_szPrevA;           // the record of A before the current one
    std::string m_szPrevB;
    std::int64_t m_nReadA = 0;       // records read from A
    std::int64_t m_nReadB = 0;
    std::int64_t m_nWrittenC = 0;    // records written to C
    std::int64_t m_nTakenA = 0;      // records of A consumed alone (A's record came first)
    std::int64_t m_nTakenB = 0;
    std::int64_t m_nEqualPairs = 0;  // pairs of an A and a B record equal on the keys
    std::int64_t m_nDupA = 0;        // records of A equal on the keys to their predecessor
    std::int64_t m_nDupB = 0;
    bool m_bEofA = false;
    bool m_bEofB = false;
    KeySet m_keys;

private:
    void ResetCounters();
    int MergeLoop();
    int ReadNextRecord(LineReader& stream, std::string& record, std::int64_t& counter, std::string& previous,
                       int which);
    void WriteMergedRecord(std::string_view record);
    void ShowProgress();
    int Refuse(std::string_view text);
    void ListCounts();

    Operations m_ops;
    MergeOptions m_options;
    LineReader m_pFileA;
    LineReader m_pFileB;
    SafeOutputFile m_pFileC;
    bool m_bReadFailed = false;   // an input could not be read to its end
    bool m_bWriteFailed = false;  // a write to C failed; nothing more is written
};

}  // namespace ft
