#include "textio/safefile.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/childprocess.h"
#include "support/tempdir.h"
#include "textio/specialfiles.h"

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

size_t EntriesIn(const std::string& folder) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// A link as target is followed, so the link stays a link and the file it names gets the bytes,
// also when that file does not exist yet (it is created), through a chain of links, and for a
// link that names its file relative to the link's own folder.
TEST(SafeOutputFileTest, FollowsLinksAlsoToFilesThatDoNotExistYet) {
    const struct {
        const char* name;
        const char* link;       // what out.txt names
        const char* chainLink;  // what a second link, "chain", names ("" for none)
        const char* real;       // the file that must get the bytes, in the test's folder
        bool realExists;
    } cases[] = {
        {"existing", "real.txt", "", "real.txt", true},
        {"dangling", "real.txt", "", "real.txt", false},
        {"danglingIntoSubfolder", "sub/real.txt", "", "sub/real.txt", false},
        {"chainOfTwoDangling", "chain", "sub/../real.txt", "real.txt", false},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        std::filesystem::create_directory(dir.File("sub"));
        if (c.realExists) test::WriteBytes(dir.File(c.real), "old\n");
        const std::string link = dir.File("out.txt");
        ASSERT_EQ(::symlink(c.link, link.c_str()), 0);
        if (*c.chainLink != '\0') {
            ASSERT_EQ(::symlink(c.chainLink, dir.File("chain").c_str()), 0);
        }
        SafeOutputFile out;
        ASSERT_TRUE(out.Open(link)) << c.name;
        out.Write("new\n");
        ASSERT_TRUE(out.Commit()) << c.name;
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << c.name;
        EXPECT_EQ(test::ReadBytes(dir.File(c.real)), "new\n") << c.name;
    }
}

TEST(SafeOutputFileTest, RefusesALoopOfLinks) {
    test::TempDir dir;
    ASSERT_EQ(::symlink("b", dir.File("a").c_str()), 0);
    ASSERT_EQ(::symlink("a", dir.File("b").c_str()), 0);
    ASSERT_EQ(::symlink("self", dir.File("self").c_str()), 0);
    SafeOutputFile out;
    EXPECT_FALSE(out.Open(dir.File("a")));
    EXPECT_EQ(out.Error(), ELOOP);
    EXPECT_FALSE(out.Open(dir.File("self")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("a")));
    EXPECT_EQ(EntriesIn(dir.Path()), 3u) << "no temporary left";
}

// A device or a pipe is written as it is, never replaced: the bytes reach the reader of a pipe
// with nothing made beside it, /dev/null stays a device, and a failing device (/dev/full)
// fails the Commit.
TEST(SafeOutputFileTest, WritesDevicesAndPipesDirectly) {
    test::TempDir dir;
    const std::string fifo = dir.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    SafeOutputFile out;
    ASSERT_TRUE(out.Open(fifo));
    EXPECT_TRUE(out.Write("weg\n"));
    EXPECT_TRUE(out.Commit());
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 4);
    EXPECT_EQ(std::string(got), "weg\n");
    ::close(reader);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);

    ASSERT_TRUE(out.Open("/dev/null"));
    EXPECT_TRUE(out.Write("weg\n"));
    EXPECT_TRUE(out.Commit());
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

    ASSERT_TRUE(out.Open("/dev/full"));
    out.Write("weg\n");
    EXPECT_FALSE(out.Commit());
    EXPECT_EQ(out.Error(), ENOSPC);
}

// /dev/stdout and /proc/self/fd/N name an open pipe through a link whose text ("pipe:[…]") is no
// path: the system opens them all the same, and so they are written directly too.
TEST(SafeOutputFileTest, WritesAPipeNamedByItsDescriptor) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    SafeOutputFile out;
    ASSERT_TRUE(out.Open("/proc/self/fd/" + std::to_string(pipe[1]))) << std::strerror(out.Error());
    EXPECT_TRUE(out.Write("weg\n"));
    EXPECT_TRUE(out.Commit());
    ::close(pipe[1]);
    char got[16] = {};
    EXPECT_EQ(::read(pipe[0], got, sizeof got), 4);
    EXPECT_EQ(std::string(got), "weg\n");
    ::close(pipe[0]);
}

// Where nothing may wait, a pipe without a reader is refused at once instead of waited for; a
// device is still written.
TEST(SafeOutputFileTest, NeverWaitRefusesAPipeWithoutReader) {
    test::TempDir dir;
    const std::string fifo = dir.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    SafeOutputFile out;
    EXPECT_FALSE(out.Open(fifo, SpecialFileUse::kNeverWait));
    EXPECT_TRUE(out.Open("/dev/null", SpecialFileUse::kNeverWait));
    EXPECT_TRUE(out.Commit());
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

// A Commit whose rename fails (the target became a folder meanwhile) reports it, removes the
// temporary file, and leaves the target as it is.
TEST(SafeOutputFileTest, FailedRenameAtCommitLeavesTheTargetAndNoTemporary) {
    test::TempDir dir;
    const std::string target = dir.File("out.txt");
    SafeOutputFile out;
    ASSERT_TRUE(out.Open(target));
    ASSERT_TRUE(out.Write("new\n"));
    std::filesystem::create_directory(target);
    test::WriteBytes(target + "/inside", "kept\n");
    EXPECT_FALSE(out.Commit());
    EXPECT_EQ(out.Error(), EISDIR);
    EXPECT_EQ(test::ReadBytes(target + "/inside"), "kept\n");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "no temporary left";
}

// Each refusal keeps the system's reason for the command line to give.
TEST(SafeOutputFileTest, RefusesTargetsThatCannotBeWritten) {
    test::TempDir dir;
    SafeOutputFile out;
    EXPECT_FALSE(out.Open(""));
    EXPECT_EQ(out.Error(), ENOENT);
    EXPECT_FALSE(out.Open(dir.Path()));  // a folder
    EXPECT_EQ(out.Error(), EISDIR);
    EXPECT_FALSE(out.Open(dir.File("missing/out.txt")));  // no such folder
    EXPECT_EQ(out.Error(), ENOENT);

    if (::geteuid() != 0) {
        const std::string locked = dir.File("locked");
        std::filesystem::create_directory(locked);
        ::chmod(locked.c_str(), 0500);
        EXPECT_FALSE(out.Open(locked + "/out.txt"));
        EXPECT_EQ(out.Error(), EACCES);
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
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

// FinishWriting flushes and closes: a failed write shows there, with the target still as it
// was; after it Commit only renames, and a file that failed there is never committed.
TEST(SafeOutputFileTest, FinishWritingShowsFailuresBeforeTheTargetIsReplaced) {
    test::TempDir dir;
    const std::string target = dir.File("out.txt");
    test::WriteBytes(target, "precious\n");
    const test::ChildEnd end = test::RunWithFileSizeLimit(4096, [&] {
        SafeOutputFile out;
        if (!out.Open(target) || !out.Write(std::string(3000, 'x')) || !out.Write(std::string(3000, 'y'))) return 3;
        const bool finished = out.FinishWriting();
        const bool committed = out.Commit();
        return !finished && !committed ? 0 : 1;
    });
    EXPECT_EQ(end.exitStatus, 0);
    EXPECT_EQ(test::ReadBytes(target), "precious\n");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);

    SafeOutputFile out;
    ASSERT_TRUE(out.Open(target));
    ASSERT_TRUE(out.Write("new\n"));
    ASSERT_TRUE(out.FinishWriting());
    EXPECT_EQ(test::ReadBytes(target), "precious\n");
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(test::ReadBytes(target), "new\n");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

// A signal that ends the program while it writes removes the temporary file first, and the
// program still ends by that signal; the old target stays as it was.
TEST(SafeOutputFileSignalTest, EndingSignalsRemoveTheTemporaryFile) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        test::TempDir dir;
        const std::string target = dir.File("out.txt");
        test::WriteBytes(target, "old\n");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = test::StartChild([&] {
            SafeOutputFile out;
            if (!out.Open(target)) return 3;
            out.Write(std::string(3 << 20, 'x'));  // more than the buffer: part of it is on disk
            if (::write(ready[1], "w", 1) != 1) return 4;
            for (;;) ::pause();
        });
        ::close(ready[1]);
        char written = 0;
        ASSERT_EQ(::read(ready[0], &written, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(EntriesIn(dir.Path()), 2u) << "the temporary file is there while it is written";
        ::kill(child, signal);
        const test::ChildEnd end = test::WaitForChild(child);
        EXPECT_EQ(end.signal, signal);
        EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "signal " << signal;
        EXPECT_EQ(test::ReadBytes(target), "old\n");
    }
}

// A write beyond the file-size limit raises SIGXFSZ, which ends the program as it always did,
// now without the temporary file.
TEST(SafeOutputFileSignalTest, FileSizeLimitRemovesTheTemporaryFile) {
    test::TempDir dir;
    const std::string target = dir.File("out.txt");
    test::WriteBytes(target, "old\n");
    const test::ChildEnd end = test::RunWithLimit(RLIMIT_FSIZE, 4096, [&] {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        SafeOutputFile out;
        if (!out.Open(target)) return 3;
        out.Write(std::string(3 << 20, 'x'));
        return out.Commit() ? 0 : 1;
    });
    EXPECT_EQ(end.signal, SIGXFSZ);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
    EXPECT_EQ(test::ReadBytes(target), "old\n");
}

// Replacing a file keeps its owner, group and every mode bit where the writer may (root).
TEST(SafeOutputFileOwnerTest, RootKeepsOwnerGroupAndSetIdBits) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
    test::TempDir dir;
    const std::string target = dir.File("prog");
    test::WriteBytes(target, "old\n");
    ASSERT_EQ(::chown(target.c_str(), 12345, 23456), 0);
    ASSERT_EQ(::chmod(target.c_str(), 06755), 0);
    SafeOutputFile out;
    ASSERT_TRUE(out.Open(target));
    out.Write("new\n");
    ASSERT_TRUE(out.Commit());
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 12345u);
    EXPECT_EQ(info.st_gid, 23456u);
    EXPECT_EQ(info.st_mode & 07777, 06755u);
    EXPECT_EQ(test::ReadBytes(target), "new\n");
}

// A writer who may not give the file to its owner (nor to its group) writes it as its own,
// without the set-user-ID and set-group-ID bits, which would otherwise run its content with
// the old owner's rights.
TEST(SafeOutputFileOwnerTest, OtherWriterDropsSetIdBits) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
    test::TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    const std::string target = dir.File("prog");
    test::WriteBytes(target, "old\n");
    ASSERT_EQ(::chown(target.c_str(), 12345, 23456), 0);
    ASSERT_EQ(::chmod(target.c_str(), 06777), 0);
    const test::ChildEnd end = test::RunInChild([&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(34567) != 0 || ::setuid(34567) != 0) return 3;
        SafeOutputFile out;
        if (!out.Open(target)) return 4;
        out.Write("new\n");
        return out.Commit() ? 0 : 1;
    });
    ASSERT_EQ(end.exitStatus, 0);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 34567u);
    EXPECT_EQ(info.st_gid, 34567u);
    EXPECT_EQ(info.st_mode & 07777, 0777u);
    EXPECT_EQ(test::ReadBytes(target), "new\n");
}

}  // namespace
}  // namespace ft
