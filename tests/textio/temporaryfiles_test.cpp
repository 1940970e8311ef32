#include "textio/temporaryfiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/tempdir.h"

namespace ft {
namespace {

bool FolderIsEmpty(const std::string& folder) { return std::filesystem::is_empty(folder); }

// Thousands of temporary files (a sort in runs on a tiny budget) all go on the table that a
// signal empties; once the table is full no file is made that a signal would leave behind.
TEST(TemporaryFileTest, MakesNoFileThatASignalCouldNotRemove) {
    test::TempDir dir;
    std::vector<TemporaryFile> many(5000);
    for (TemporaryFile& file : many) {
        const int fd = file.Create(dir.Path());
        ASSERT_GE(fd, 0) << std::strerror(errno);
        ::close(fd);
    }
    many.clear();
    EXPECT_TRUE(FolderIsEmpty(dir.Path()));

    // The rest of the table taken by names that are no files.
    std::vector<std::string> names;
    names.reserve(size_t{1} << 17);
    for (int i = 0; i < (1 << 17); ++i) names.push_back("/nonexistent/taken-" + std::to_string(i));
    size_t taken = 0;
    while (taken < names.size() && RegisterTemporary(names[taken].c_str())) ++taken;
    ASSERT_LT(taken, names.size());
    TemporaryFile refused;
    EXPECT_EQ(refused.Create(dir.Path()), -1);
    EXPECT_EQ(errno, EMFILE);
    EXPECT_TRUE(FolderIsEmpty(dir.Path()));

    for (size_t i = 0; i < taken; ++i) ForgetTemporary(names[i].c_str());
    TemporaryFile again;
    const int fd = again.Create(dir.Path());
    EXPECT_GE(fd, 0);
    if (fd >= 0) ::close(fd);
}

}  // namespace
}  // namespace ft
