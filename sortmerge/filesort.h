// The file sort: loads a whole text file into one block, sorts an entry table over it on the key
// fields, and writes the records in their sorted order, leaving out records that equal their
// predecessor as the options say and listing the left-out ones in the report box.
#pragma once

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

    // The load, the layout, the sort and the write are each cut in two parts; a third thread
    // would find no part of its own.
    static constexpr int kMaxThreads = 2;

    std::int64_t m_nRecordCount = 0;
    std::int64_t m_nEqualCount = 0;
    KeySet m_keys;

private:
    CommandResult SortSteps(const std::string& input, const std::string& output, std::string_view keys);
    std::int64_t LoadRecords(InputFile& input);
    const char* EndLastLine();
    bool SettleEncoding(const std::vector<char*>& cuts);
    void LeaveOutBom();
    std::string_view WithItsBom(std::string_view record) const;
    std::vector<char*> CutIntoParts(int parts) const;
    std::vector<std::int64_t> FirstIndexOfParts(const std::vector<char*>& cuts) const;
    void LayEntries(char* line, const char* end, const char* appended, SortEntry* entry) const;
    void QuickSort(std::int64_t lo, std::int64_t hi);
    bool WriteRecords(SafeOutputFile& output, std::int64_t n, std::vector<std::string_view>& shown);

    // A run of sorted records as they are to be written, with the ones left out of it. Short
    // records are copied into `bytes` in their written form by the thread that gathers them;
    // long ones are written from where they lie in the block. `written` holds views of both,
    // in order; `bytes` is sized once and never moves.
    struct OutputChunk {
        std::vector<char> bytes;
        size_t used = 0;
        std::vector<std::string_view> written;
        std::vector<std::string_view> shown;
        std::int64_t leftOut = 0;

        bool IsCopied(std::string_view piece) const {
            return !bytes.empty() && std::less_equal<const char*>()(bytes.data(), piece.data()) &&
                   std::less<const char*>()(piece.data(), bytes.data() + bytes.size());
        }
    };
    void CopyRecord(std::string_view record, OutputChunk& chunk) const;
    void AddView(std::string_view record, OutputChunk& chunk) const;
    static bool WriteChunk(SafeOutputFile& output, const OutputChunk& chunk);
    bool WriteRound(SafeOutputFile& output, const std::vector<OutputChunk>& round,
                    std::vector<std::string_view>& shown);
    bool IsLeftOut(std::int64_t k, std::string_view record, std::string_view previous) const;
    void GatherChunk(std::int64_t from, std::int64_t to, OutputChunk& chunk) const;

    Operations m_ops;
    SortOptions m_options;
    int m_threads;
    FileBytes m_pRecords;              // the records, back to back, each ending in a newline
    LargeBlock<SortEntry> m_pOffsets;  // one entry per record, permuted by the sort
    std::unique_ptr<SortKey> m_sortKey;
    LineEnd m_lineEnd = LineEnd::LF;
    bool m_notUtf8 = false;               // UTF-8 was asked for, and the input is not valid UTF-8
    const char* m_bomRecord = nullptr;    // the first record, when the byte-order mark before it is left out
    CommandResult m_outOfMemory;  // the result for memory that runs out, made while memory is there
};

}  // namespace ft
