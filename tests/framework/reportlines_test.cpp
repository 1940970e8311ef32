#include "framework/reportlines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/recording.h"

namespace ft {
namespace {

// Counts the batches it is handed, and keeps every line.
class BatchCountingReportBox : public RecordingReportBox {
public:
    void AddStrings(std::span<const std::string_view> texts) override {
        ++batches;
        RecordingReportBox::AddStrings(texts);
    }
    int batches = 0;
};

// Many short lines fill a batch by their number, a few long ones by their bytes; either way
// every line arrives once, whole and in order, and nothing arrives before a flush.
TEST(ReportLinesTest, HandsOverEveryLineInOrderInBatches) {
    for (size_t lineBytes : {size_t{3}, size_t{300000}}) {
        BatchCountingReportBox report;
        std::vector<std::string> expected;
        {
            ReportLines lines(report);
            for (int i = 0; i < 100000 && expected.size() * lineBytes < (4u << 20); ++i) {
                std::string line = std::to_string(i);
                line.resize(lineBytes, static_cast<char>(i % 2 == 0 ? '\0' : 'x'));
                if (i % 2 == 0) {
                    lines.Add(line);
                } else {
                    std::copy(line.begin(), line.end(), lines.Append(line.size()));
                }
                expected.push_back(line);
            }
            lines.Add("");
            expected.emplace_back();
            lines.Flush();
            lines.Add("niet gemeld");
        }
        EXPECT_EQ(report.lines, expected);
        EXPECT_GT(report.batches, 1);
        EXPECT_LT(report.batches, static_cast<int>(expected.size()) / 2);
    }
}

}  // namespace
}  // namespace ft
