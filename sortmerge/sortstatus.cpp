#include "sortmerge/sortstatus.h"

#include "framework/format.h"

namespace ft {

std::string SortStatusText(int status, std::int64_t recordCount, std::int64_t equalCount) {
    switch (status) {
        case kSortDone:
            return Format("Sorteren klaar, aantal records: %ld -> %ld", static_cast<long>(recordCount),
                          static_cast<long>(recordCount - equalCount));
        case kSortNoInput: return "Invoerbestand is er niet";
        case kSortCannotWrite: return "Uitvoerbestand kan niet geschreven worden";
        case kSortNoRecords: return "Onvoldoende geheugen";
        case kSortBadKeys: return "Sorteervelden incorrect";
        default: return {};
    }
}

}  // namespace ft
