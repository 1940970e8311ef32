// Runs a text tool on a file made of given bytes and returns its report, for the text-tool tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/commandresult.h"
#include "framework/operations.h"
#include "framework/recording.h"
#include "support/tempdir.h"

namespace ft::test {

using TextTool = ft::CommandResult (*)(const std::string& name, Operations ops);

// The report lines of `tool` on a file holding `bytes`; the command must succeed.
inline std::vector<std::string> ReportOf(TextTool tool, std::string_view bytes) {
    TempDir dir;
    const std::string path = dir.File("woorden.txt");
    WriteBytes(path, bytes);
    RecordingOperations recording;
    const ft::CommandResult result = tool(path, recording.ops);
    if (result.Failed()) return {"<failed>"};
    return recording.report.lines;
}

}  // namespace ft::test
