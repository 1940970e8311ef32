#include "textio/inputfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "support/childprocess.h"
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

// The command line reads a pipe, waiting for its writer; where nothing may wait, a pipe or a
// device is refused at once and only regular files are read.
TEST(InputFileTest, SpecialFilesAreReadOrRefusedWithoutWaiting) {
    test::TempDir dir;
    const std::string fifo = dir.File("pijp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    test::WriteBytes(dir.File("gewoon.txt"), "x\n");

    InputFile file;
    EXPECT_FALSE(file.Open(fifo, SpecialFileUse::kNeverWait));
    EXPECT_FALSE(file.Open("/dev/null", SpecialFileUse::kNeverWait));
    EXPECT_TRUE(file.Open(dir.File("gewoon.txt"), SpecialFileUse::kNeverWait));

    const pid_t writer = test::StartChild([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        return fd >= 0 && ::write(fd, "b\na\n", 4) == 4 ? 0 : 1;
    });
    ASSERT_TRUE(file.Open(fifo, SpecialFileUse::kWait));
    FileBytes bytes;
    ASSERT_TRUE(file.ReadAll(bytes, 1));
    EXPECT_EQ(std::string(bytes.data.get(), bytes.size), "b\na\n");
    EXPECT_EQ(test::WaitForChild(writer).exitStatus, 0);
}

}  // namespace
}  // namespace ft
