// write() until every byte is written, going on after an interrupted call.
#pragma once

#include <cstddef>

namespace ft {

// False when a write fails.
bool WriteFully(int fd, const char* data, size_t size);

}  // namespace ft
