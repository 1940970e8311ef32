/*
 * Checks that SameFile judges by the file a path leads to, through symbolic links, hard links and
 * odd spellings, not by path text or content.
 */
#include "textio/samefile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/tempdir.h"

namespace ft {
namespace {

TEST(SameFileTest, SeesThroughLinksAndSpellings) {
    test::TempDir dir;
    const std::string a = dir.File("a.txt");
    const std::string b = dir.File("b.txt");
    test::WriteBytes(a, "same\n");
    test::WriteBytes(b, "same\n");
    ASSERT_EQ(::symlink(a.c_str(), dir.File("soft").c_str()), 0);
    ASSERT_EQ(::link(a.c_str(), dir.File("hard").c_str()), 0);

    EXPECT_TRUE(SameFile(a, a));
    EXPECT_TRUE(SameFile(a, dir.Path() + "/./a.txt"));
    EXPECT_TRUE(SameFile(a, dir.File("soft")));
    EXPECT_TRUE(SameFile(dir.File("hard"), a));
    EXPECT_FALSE(SameFile(a, b)) << "equal content is not the same file";
    // Identical paths do not suffice: with no file behind them the answer is false.
    EXPECT_FALSE(SameFile(dir.File("missing"), dir.File("missing")));
    EXPECT_FALSE(SameFile("", a));
}

}  // namespace
}  // namespace ft
