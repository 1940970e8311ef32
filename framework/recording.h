// Recording fakes of the framework operations, for tests: they keep everything they are told.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/operations.h"

namespace ft {

class RecordingReportBox : public ReportBox {
public:
    void ResetContent() override {
        lines.clear();
        ++resets;
    }
    void AddString(std::string_view text) override { lines.emplace_back(text); }

    std::vector<std::string> lines;
    int resets = 0;
};

class RecordingProgressBar : public ProgressBar {
public:
    void SetPos(int pos) override { positions.push_back(pos); }
    std::vector<int> positions;
};

// Both fakes and a stop request in one object, with the bundle a command takes.
struct RecordingOperations {
    RecordingReportBox report;
    RecordingProgressBar progress;
    StopToken stop;
    Operations ops{report, progress, stop};
};

}  // namespace ft
