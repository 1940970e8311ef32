/*
 * Advances through the data by what each write() accepted, so 3 of 10 bytes taken leaves 7; errno
 * survives a failure.
 */
#include "textio/writefully.h"

#include <unistd.h>

#include <cerrno>

namespace ft {

bool WriteFully(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

}  // namespace ft
