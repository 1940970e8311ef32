#include "textio/writequeue.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/tempdir.h"
#include "textio/safefile.h"

namespace ft {
namespace {

// A second thread writes whatever it can while records of many lengths go through a safe
// output file with small queued buffers: some longer than a buffer, so they are written
// directly, and more than the queue holds, so the filling thread writes some itself. The file
// holds every byte in the order it was written.
TEST(WriteQueueTest, BytesKeepTheirOrderWhicheverThreadWrites) {
    test::TempDir dir;
    const std::string target = dir.File("out.txt");
    WriteQueue queue(3, 64, 1);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        while (!stop) {
            if (!queue.WriteOne()) std::this_thread::yield();
        }
    });
    SafeOutputFile out;
    out.WriteThrough(&queue);
    ASSERT_TRUE(out.Open(target));
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        const std::string record =
            std::to_string(i) + std::string(static_cast<size_t>(i % 150), static_cast<char>('a' + i % 26)) + "\n";
        expected += record;
        ASSERT_TRUE(out.WriteRecord(record));
    }
    const bool committed = out.Commit();
    stop = true;
    writer.join();
    ASSERT_TRUE(committed);
    EXPECT_EQ(test::ReadBytes(target), expected);
}

// A write that fails shows in Hand, Drain and Failed, and nothing is written after it.
TEST(WriteQueueTest, AFailedWriteIsReportedAndEndsTheWriting) {
    test::TempDir dir;
    const std::string path = dir.File("readonly.txt");
    test::WriteBytes(path, "");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    WriteQueue queue(2, 16, 0);
    queue.Start(fd);
    ByteBuffer buffer;
    buffer.resize(16);
    std::memset(buffer.data(), 'x', buffer.size());
    EXPECT_FALSE(queue.Hand(buffer, 16)) << "the filling thread wrote it at once, and failed";
    EXPECT_EQ(buffer.size(), 16u) << "an empty buffer came back all the same";
    EXPECT_FALSE(queue.Hand(buffer, 16));
    EXPECT_FALSE(queue.WriteOne()) << "nothing queued after the failure";
    EXPECT_TRUE(queue.Failed());
    EXPECT_FALSE(queue.Drain());
    ::close(fd);

    // Starting over clears the failure.
    const int good = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(good, 0);
    queue.Start(good);
    EXPECT_TRUE(queue.Hand(buffer, 5));
    EXPECT_TRUE(queue.Drain());
    ::close(good);
    EXPECT_EQ(test::ReadBytes(path), "xxxxx");
}

}  // namespace
}  // namespace ft
