// Reads the input of a sort that may not fit its memory budget in parts of whole lines, each
// as large as fits the budget with the entries the sort lays over it (kEntryBytesPerRecord a
// line). A part holds at least one line, so a line longer than the budget is a part of its own.
// The bytes of a part lie in one buffer, followed by spare bytes for a newline that the sort
// gives a last line without one, and stay valid until the next part is asked for.
#pragma once

#include <cstddef>
#include <cstdint>

#include "textio/inputfile.h"
#include "textio/largeblock.h"

namespace ft {

class RunReader {
public:
    RunReader(InputFile& input, std::uint64_t budget, size_t spare);

    // The next part: its first byte and its size. False at the end of the input, and on a read
    // error (the input's Error() then says which). Memory that cannot be had throws
    // std::bad_alloc.
    bool Next(char*& data, size_t& size);

    // Whether the part handed out last was the input's last.
    bool AtEnd() const { return m_eof && m_taken == m_have; }

    // Frees the buffer once every part has been taken, before the runs are merged.
    void Release();

    // Bytes of the input handed out so far.
    std::uint64_t Consumed() const { return m_consumed; }

private:
    // The buffer's first size where the budget is larger.
    static constexpr size_t kFirstCapacity = size_t{64} << 20;

    bool Fill();
    void Grow(size_t needed);
    size_t Cut() const;

    InputFile& m_input;
    std::uint64_t m_budget;
    size_t m_spare;
    size_t m_step;  // bytes asked for with each read
    LargeBlock<char> m_buffer;
    size_t m_capacity = 0;
    size_t m_have = 0;          // bytes in the buffer
    size_t m_taken = 0;         // of them, the part handed out last
    std::uint64_t m_lines = 0;  // newlines in the buffer
    std::uint64_t m_consumed = 0;
    bool m_eof = false;
};

}  // namespace ft
