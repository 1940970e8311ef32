#include "textio/copybytes.h"

#include <gtest/gtest.h>

#include <string>

namespace ft {
namespace {

// Every length through each width of the copy and past them, from every alignment: the bytes
// arrive as they were, and nothing before or after the copy is touched.
TEST(CopyBytesTest, CopiesExactlyTheBytesAtEveryLength) {
    std::string from(80, ' ');
    for (size_t k = 0; k < from.size(); ++k) from[k] = static_cast<char>('!' + k % 90);
    for (size_t length = 0; length <= 70; ++length) {
        for (size_t offset = 0; offset < 3; ++offset) {
            std::string to(length + 8, '#');
            CopyBytes(to.data() + 4, from.data() + offset, length);
            EXPECT_EQ(to, "####" + from.substr(offset, length) + "####") << length << " " << offset;
        }
    }
}

}  // namespace
}  // namespace ft
