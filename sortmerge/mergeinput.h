// One input of the merge, as the merge sees it: the file, and the lines that the read-ahead
// thread has read and checked for order, taken one at a time with their outcome.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sortmerge/mergereadahead.h"
#include "textio/lineend.h"
#include "textio/linereader.h"

namespace ft {

class MergeInput {
public:
    // Text mode for the merge's inputs; the sort's runs, written with their records' bytes as
    // they are, are read in binary mode.
    explicit MergeInput(TextMode mode = TextMode::Text) : m_reader(mode) {}
    MergeInput(const MergeInput&) = delete;
    MergeInput& operator=(const MergeInput&) = delete;

    // False when the file cannot be opened for reading (Error says why). Nothing is read
    // before a MergeReadAhead starts on it.
    bool Open(const std::string& path, SpecialFileUse use = SpecialFileUse::kWait);

    // Closes the file. Only when no read-ahead runs on this input any more.
    void Close();

    // For MergeReadAhead::Start: the file it reads, and where the lines come from from now on.
    LineReader& Reader() { return m_reader; }
    void ReadThrough(MergeReadAhead* ahead, size_t lane);

    // The next line, always ending in a newline, and its outcome: CompareRecords of the line
    // with the line before it in this file (negative: out of order, 0: equal on the keys). The
    // first line of the file has no predecessor and comes with a positive outcome. A line stays
    // valid until the second call after the one that returned it, so the current and the
    // previous line can be held as views. False at the end of the file, or where the input
    // could not be read to its end (see Failure).
    bool Next(std::string_view& line, int& outcome) {
        if (m_index < m_count) {
            line = m_lines[m_index];
            outcome = m_outcomes[m_index];  // NOLINT(bugprone-signed-char-misuse): a sign, no character
            ++m_index;
            return true;
        }
        return NextBlock(line, outcome);
    }

    // For a merge that takes many lines between two calls of Next: the current block's lines and
    // outcomes, the index of the line Next hands out next, and the end of the lines that can be
    // handed out with no check (the block's end, or its first line out of order). Skip hands
    // out every line before `next` at once.
    struct Window {
        const std::string_view* lines;
        const signed char* outcomes;
        size_t next;
        size_t inOrder;
    };
    Window Ahead() const { return {m_lines, m_outcomes, m_index, m_inOrder}; }
    void Skip(size_t next) { m_index = next; }

    InputFailure Failure() const { return m_failure; }
    int Error() const { return m_error; }  // the system's error number of a failed open or read

    // The line end of the file's first line, once that line has been handed out; none when the
    // file is empty or its only line had no newline of its own.
    std::optional<LineEnd> FirstLineEnd() const {
        return m_current != nullptr ? m_current->firstLineEnd : std::nullopt;
    }

    // Whether the first line, once handed out, was given without the byte-order mark before it
    // (UTF-8 only). The line is still in the current block then.
    bool FirstLineLeftOutBom() const { return m_current != nullptr && m_current->bomLeftOut; }

    // Bytes of the file up to the end of the last line handed out, and the file's length.
    std::uint64_t Tell() const;
    std::uint64_t Length() const { return m_length; }

private:
    bool NextBlock(std::string_view& line, int& outcome);

    LineReader m_reader;
    std::uint64_t m_length = 0;
    MergeReadAhead* m_ahead = nullptr;
    size_t m_lane = 0;

    // The block the lines are taken from, and the one before, which still holds the previous
    // line.
    MergeBatch* m_current = nullptr;
    MergeBatch* m_previous = nullptr;
    const std::string_view* m_lines = nullptr;
    const signed char* m_outcomes = nullptr;
    size_t m_index = 0;
    size_t m_count = 0;
    size_t m_inOrder = 0;
    bool m_ended = false;
    InputFailure m_failure = InputFailure::kNone;
    int m_error = 0;
};

}  // namespace ft
