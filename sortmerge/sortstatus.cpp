/*
 * Builds the results with which a sort ends, each a CommandResult with its status text filled in.
 * Bad keys take the path of the other failures and then gain a reason.
 */
#include "sortmerge/sortstatus.h"

#include <utility>

#include "framework/format.h"

namespace ft {

CommandResult SortDone(std::int64_t recordCount, std::int64_t equalCount) {
    CommandResult result;
    // With 10 records of which 3 are equal, the text ends in "10 -> 7".
    result.status = Format("Sorteren klaar, aantal records: %ld -> %ld", static_cast<long>(recordCount),
                           static_cast<long>(recordCount - equalCount));
    return result;
}

CommandResult SortStopped() {
    CommandResult result = CommandResult::Stopped();
    result.status = kSortStopped;
    return result;
}

CommandResult SortFailed(const char* status, std::optional<FileProblem> problem) {
    CommandResult result = CommandResult::FileFailed(std::move(problem));
    result.status = status;
    return result;
}

CommandResult SortBadKeys(std::string reason) {
    CommandResult result = SortFailed(kSortBadKeys);
    result.statusReason = std::move(reason);
    return result;
}

}  // namespace ft
