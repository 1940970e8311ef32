#include "textio/safefile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/childprocess.h"
#include "support/tempdir.h"

namespace ft {
namespace {

TEST(SafeOutputFileTest, ReplacesTargetOnlyOnCommitAndKeepsItsMode) {
    test::TempDir dir;
    const std::string target = dir.File("out.txt");
    test::WriteBytes(target, "old\n");
    ::chmod(target.c_str(), 0640);

    SafeOutputFile out;
    ASSERT_TRUE(out.Open(target));
    ASSERT_TRUE(out.Write("new\n"));
    EXPECT_EQ(test::ReadBytes(target), "old\n");
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(test::ReadBytes(target), "new\n");
    struct stat info {};
    ::stat(target.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no temporary left";
}

TEST(SafeOutputFileTest, UncommittedFileLeavesNoTrace) {
    test::TempDir dir;
    const std::string target = dir.File("out.txt");
    {
        SafeOutputFile out;
        ASSERT_TRUE(out.Open(target));
        out.Write("half");
    }
    EXPECT_FALSE(test::Exists(target));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(SafeOutputFileTest, CrLfModeWritesTheRecordsNewlineAsCrLf) {
    test::TempDir dir;
    const std::string target = dir.File("out.txt");
    SafeOutputFile out(LineEnd::CRLF);
    ASSERT_TRUE(out.Open(target));
    out.WriteRecord("a\n");
    out.WriteRecord("b");
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(test::ReadBytes(target), "a\r\nb");
}

TEST(SafeOutputFileTest, FollowsALinkToItsTarget) {
    test::TempDir dir;
    const std::string real = dir.File("real.txt");
    const std::string link = dir.File("link.txt");
    test::WriteBytes(real, "old\n");
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    SafeOutputFile out;
    ASSERT_TRUE(out.Open(link));
    out.Write("new\n");
    ASSERT_TRUE(out.Commit());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(test::ReadBytes(real), "new\n");
}

TEST(SafeOutputFileTest, WritesDevicesDirectly) {
    SafeOutputFile out;
    ASSERT_TRUE(out.Open("/dev/null"));
    EXPECT_TRUE(out.Write("weg\n"));
    EXPECT_TRUE(out.Commit());
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST(SafeOutputFileTest, RefusesTargetsThatCannotBeWritten) {
    test::TempDir dir;
    SafeOutputFile out;
    EXPECT_FALSE(out.Open(""));
    EXPECT_FALSE(out.Open(dir.Path()));                      // a folder
    EXPECT_FALSE(out.Open(dir.File("missing/out.txt")));     // no such folder
    if (::geteuid() != 0) {
        const std::string locked = dir.File("locked");
        std::filesystem::create_directory(locked);
        ::chmod(locked.c_str(), 0500);
        EXPECT_FALSE(out.Open(locked + "/out.txt"));
    }
}

// A write that fails part-way (a file-size limit stands in for a full disk) is reported at
// the write or at Commit, and the old target stays exactly as it was.
TEST(SafeOutputFileTest, FailedWriteLeavesTargetUntouched) {
    test::TempDir dir;
    const std::string target = dir.File("out.txt");
    test::WriteBytes(target, "precious\n");
    const test::ChildEnd end = test::RunWithFileSizeLimit(4096, [&] {
        SafeOutputFile out;
        if (!out.Open(target)) return 3;
        const std::string block(3000, 'x');
        for (int i = 0; i < 4; ++i) out.Write(block);
        return out.Commit() ? 0 : 1;
    });
    EXPECT_EQ(end.exitStatus, 1);
    EXPECT_EQ(test::ReadBytes(target), "precious\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

}  // namespace
}  // namespace ft
