// A block of bytes that grows without being filled with zeros, and in place where the system
// allows: realloc hands a large block's pages to the larger one instead of copying them. A
// buffer that has to hold one very long line therefore costs that line and no more, and
// growing it never needs the old and the new block at once.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

namespace ft {

class ByteBuffer {
public:
    ByteBuffer() = default;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    ByteBuffer(ByteBuffer&& other) noexcept { swap(other); }
    ByteBuffer& operator=(ByteBuffer&& other) noexcept {
        swap(other);
        return *this;
    }
    ~ByteBuffer() { std::free(m_data); }

    char* data() { return m_data; }
    const char* data() const { return m_data; }
    size_t size() const { return m_size; }

    // Makes the buffer `size` bytes long, keeping the bytes it held up to that size; new bytes
    // are undefined. Throws std::bad_alloc when the memory cannot be had, leaving the buffer
    // as it was.
    void resize(size_t size) {
        if (size == m_size) return;
        void* moved = std::realloc(m_data, size == 0 ? 1 : size);
        if (moved == nullptr) throw std::bad_alloc();
        m_data = static_cast<char*>(moved);
        m_size = size;
    }

    void swap(ByteBuffer& other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
    }

private:
    char* m_data = nullptr;
    size_t m_size = 0;
};

}  // namespace ft
