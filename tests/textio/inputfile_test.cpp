#include "textio/inputfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/tempdir.h"

namespace ft {
namespace {

// A whole-file read tells a read error (with the system's error number) from a file that was
// read; /proc/self/mem opens as a regular file and fails with EIO at its start, as a failing
// disk does.
TEST(InputFileTest, ReadAllTellsAReadErrorApart) {
    test::TempDir dir;
    const std::string path = dir.File("in.txt");
    test::WriteBytes(path, "a\nb\n");
    InputFile good;
    ASSERT_TRUE(good.Open(path));
    FileBytes bytes;
    ASSERT_TRUE(good.ReadAll(bytes, 1));
    EXPECT_EQ(std::string(bytes.data.get(), bytes.size), "a\nb\n");
    EXPECT_EQ(good.Error(), 0);

    InputFile failing;
    ASSERT_TRUE(failing.Open("/proc/self/mem"));
    EXPECT_FALSE(failing.ReadAll(bytes, 1, 2));
    EXPECT_EQ(failing.Error(), EIO);
}

TEST(InputFileTest, OpenKeepsTheSystemsReason) {
    test::TempDir dir;
    InputFile file;
    EXPECT_FALSE(file.Open(dir.File("missing")));
    EXPECT_EQ(file.Error(), ENOENT);
    EXPECT_FALSE(file.Open(dir.Path()));
    EXPECT_EQ(file.Error(), EISDIR);
    test::WriteBytes(dir.File("ok"), "x");
    EXPECT_TRUE(file.Open(dir.File("ok")));
    EXPECT_EQ(file.Error(), 0);
}

}  // namespace
}  // namespace ft
