// End-to-end runs of `filetools merge`: report lines on standard output, the status and any
// warning on standard error, and the exit status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "sortmerge/keyset.h"
#include "support/filetoolsexe.h"
#include "support/plainmerge.h"
#include "support/tempdir.h"

namespace ft {
namespace {

#if !defined(__SANITIZE_ADDRESS__)
// Room for the merge's buffers and its second thread, not for a line of 48 MB.
constexpr long kAddressSpaceKb = 64L * 1024;
#endif

class MergeCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteBytes(m_dir.File("a.txt"), "a\nb\nd\n");
        test::WriteBytes(m_dir.File("b.txt"), "b\nc\nd\n");
    }

    test::CommandResult Merge(const std::string& options, const std::string& c = "c.txt") {
        return test::RunCommand(test::Exe() + " merge " + options + " " + test::ShellQuote(m_dir.File("a.txt")) + " " +
                                test::ShellQuote(m_dir.File("b.txt")) + " " + test::ShellQuote(m_dir.File(c)));
    }

    test::TempDir m_dir;
};

TEST_F(MergeCommandTest, DefaultCodeWritesRecordsInBoth) {
    const test::CommandResult r = Merge("");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "Aantal records A: 3, waarvan gelijk: 0\n"
              "Aantal records B: 3, waarvan gelijk: 0\n"
              "Aantal records C: 2\n"
              "     1 uit bestand A\n"
              "     1 uit bestand B\n"
              "     2 gelijken uit bestand A en bestand B\n");
    EXPECT_EQ(r.err, "Samenvoegen klaar\n");
    EXPECT_EQ(test::ReadBytes(m_dir.File("c.txt")), "b\nd\n");
}

TEST_F(MergeCommandTest, OptionsReachTheMerge) {
    test::WriteBytes(m_dir.File("a.txt"), "d1\nb1\n");
    test::WriteBytes(m_dir.File("b.txt"), "c2\nb2\n");
    const test::CommandResult r = Merge("-c 5 -r -k 1,1");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(test::ReadBytes(m_dir.File("c.txt")), "d1\nc2\nb1\nb2\n");
}

// Several -k add their fields in the order given; a key text in error says under the refusal
// what is wrong, with the field's number in the whole.
TEST_F(MergeCommandTest, SeveralKeysAddTheirFields) {
    test::WriteBytes(m_dir.File("a.txt"), "b1y\na2x\n");
    test::WriteBytes(m_dir.File("b.txt"), "b1x\na2y\n");
    // Sorted on the second byte, then the third: the first byte is no key.
    const test::CommandResult r = Merge("-c 5 -k 2,1 -k 3,1");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(test::ReadBytes(m_dir.File("c.txt")), "b1x\nb1y\na2x\na2y\n");

    test::WriteBytes(m_dir.File("c.txt"), "old C\n");
    const test::CommandResult bad = Merge("-k 2,1 -k 3,1,x");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "Oei: Sorteersleutel fout\nveld 3: 'x' is geen getal\nSamenvoegen afgebroken\n");
    EXPECT_EQ(test::ReadBytes(m_dir.File("c.txt")), "old C\n");
}

// An order error leaves C as it was, and makes none where there was none.
TEST_F(MergeCommandTest, OrderErrorExitsOneWithWarningOnStandardErrorAndLeavesC) {
    test::WriteBytes(m_dir.File("b.txt"), "c\nb\n");
    test::WriteBytes(m_dir.File("c.txt"), "old C\n");
    const test::CommandResult r = Merge("--code 5");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Oei: Volgordefout record 2\nc\nb\n\n" + m_dir.File("b.txt") + "\nSamenvoegen afgebroken\n");
    EXPECT_EQ(test::ReadBytes(m_dir.File("c.txt")), "old C\n");

    EXPECT_EQ(Merge("--code 5", "nieuw.txt").status, 1);
    EXPECT_FALSE(test::Exists(m_dir.File("nieuw.txt")));
    EXPECT_EQ(m_dir.TemporaryFiles(), 0);
}

TEST_F(MergeCommandTest, CThatIsARefused) {
    ASSERT_EQ(::symlink(m_dir.File("a.txt").c_str(), m_dir.File("link").c_str()), 0);
    const test::CommandResult r = Merge("", "link");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Oei: Bestand C moet een ander bestand zijn dan A en B\nSamenvoegen afgebroken\n");
    EXPECT_EQ(test::ReadBytes(m_dir.File("a.txt")), "a\nb\nd\n");
}

// A file that is there but cannot be read: the warning says so, the system's reason follows,
// and C is left as it was. Reading a process's memory at address 0 fails with EIO.
TEST_F(MergeCommandTest, ReadErrorNamesTheFileAndTheSystemsReason) {
    test::WriteBytes(m_dir.File("c.txt"), "old C\n");
    const test::CommandResult r = test::RunCommand(test::Exe() + " merge " + test::ShellQuote(m_dir.File("a.txt")) +
                                                   " /proc/self/mem " + test::ShellQuote(m_dir.File("c.txt")));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "Oei: Bestand /proc/self/mem niet te lezen\nSamenvoegen afgebroken\n"
              "filetools: /proc/self/mem: Input/output error\n");
    EXPECT_EQ(test::ReadBytes(m_dir.File("c.txt")), "old C\n");
}

// A line too long for the memory the merge may have refuses the merge: "Onvoldoende geheugen"
// under "Oei", exit 1, C as it was and no temporary file left. The memory is limited by the
// size of the address space, or under AddressSanitizer, which needs a vast address space of
// its own, by the size of the largest allocation.
TEST_F(MergeCommandTest, LineTooLongForMemoryRefusesTheMerge) {
    test::WriteBytes(m_dir.File("a.txt"), std::string(size_t{48} << 20, 'a') + "\n");
    test::WriteBytes(m_dir.File("c.txt"), "old C\n");
#if defined(__SANITIZE_ADDRESS__)
    const std::string limit = "ASAN_OPTIONS=\"$ASAN_OPTIONS:allocator_may_return_null=1:max_allocation_size_mb=16\" ";
#else
    const std::string limit = "ulimit -v " + std::to_string(kAddressSpaceKb) + "; ";
#endif
    const test::CommandResult r =
        test::RunCommand(limit + test::Exe() + " merge " + test::ShellQuote(m_dir.File("a.txt")) + " " +
                         test::ShellQuote(m_dir.File("b.txt")) + " " + test::ShellQuote(m_dir.File("c.txt")));
    std::string err = r.err;
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer notes the allocation it refused on a line of its own.
    if (err.starts_with("==")) err.erase(0, err.find('\n') + 1);
#endif
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(err, "Oei: Onvoldoende geheugen\nSamenvoegen afgebroken\n");
    EXPECT_EQ(test::ReadBytes(m_dir.File("c.txt")), "old C\n");
    EXPECT_EQ(m_dir.TemporaryFiles(), 0);
}

// Memory that runs out anywhere in the merge (its buffers, the start of the read-ahead thread,
// the blocks it reads, C's buffers) refuses the merge in the same way. Each run is a fresh
// process with a limit on its address space, a little higher each time, until the merge gets
// through; every run before that must refuse cleanly, and the one that gets through must write
// the whole of C.
TEST_F(MergeCommandTest, MemoryRunningOutAnywhereRefusesTheMerge) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs an address space far larger than any limit this test sets";
#else
    std::string a;
    std::string b;
    for (int i = 0; i < 60000; ++i) (i % 3 == 0 ? b : a) += "regel " + std::to_string(1000000 + i) + "\n";
    test::WriteBytes(m_dir.File("a.txt"), a);
    test::WriteBytes(m_dir.File("b.txt"), b);
    const std::string merged = test::PlainMerge(a, b, "", kAscending, 5, "a", "b").c;
    int refused = 0;
    for (long kb = 8L * 1024; kb <= 64L * 1024; kb += 256) {
        test::WriteBytes(m_dir.File("c.txt"), "old C\n");
        const test::CommandResult r =
            test::RunCommand("ulimit -v " + std::to_string(kb) + "; " + test::Exe() + " merge -c 5 " +
                             test::ShellQuote(m_dir.File("a.txt")) + " " + test::ShellQuote(m_dir.File("b.txt")) + " " +
                             test::ShellQuote(m_dir.File("c.txt")));
        if (r.status == 127) continue;  // too little to load the program at all
        EXPECT_EQ(m_dir.TemporaryFiles(), 0) << kb << " KB";
        if (r.status == 0) {
            EXPECT_EQ(test::ReadBytes(m_dir.File("c.txt")), merged) << kb << " KB";
            break;
        }
        ++refused;
        ASSERT_EQ(r.status, 1) << kb << " KB: " << r.err;
        EXPECT_EQ(r.err, "Oei: Onvoldoende geheugen\nSamenvoegen afgebroken\n") << kb << " KB";
        EXPECT_EQ(test::ReadBytes(m_dir.File("c.txt")), "old C\n") << kb << " KB";
    }
    EXPECT_GT(refused, 0);
    EXPECT_EQ(test::ReadBytes(m_dir.File("c.txt")), merged) << "the merge got through below 64 MB";
#endif
}

TEST_F(MergeCommandTest, CodeOutsideOneToFiveIsAUsageError) {
    for (const char* code : {"0", "6", "x"}) {
        const test::CommandResult r = Merge(std::string("-c ") + code);
        EXPECT_EQ(r.status, 2) << code;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(test::Exists(m_dir.File("c.txt")));
    }
    EXPECT_EQ(test::RunCommand(test::Exe() + " merge a b").status, 2) << "C is required";
}

}  // namespace
}  // namespace ft
