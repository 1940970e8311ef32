// The dialog settings that the merge of sorted files reads.
#pragma once

#include <string>

#include "sortmerge/keyset.h"
#include "textio/utf8.h"

namespace ft {

// What C receives, chosen with the radio buttons "In A en niet in B" .. "In A of B (complete
// samenvoeging)".
enum MergeCode : int {
    kMergeOnlyInA = 1,     // A's records without an equal in B
    kMergeInOneOnly = 2,   // records of A or B without an equal in the other
    kMergeInBoth = 3,      // A's records that have an equal in B
    kMergeUnionOnce = 4,   // every record, an equal pair once (B's record)
    kMergeEverything = 5,  // every record of A and of B
};

struct MergeOptions {
    std::string m_strFileA;
    std::string m_strFileB;
    std::string m_strFileC;
    std::string m_strKeyPositions;
    int m_nMergeCode = kMergeInBoth;
    int m_nSortOrder = kAscending;
    EncodingChoice encoding = EncodingChoice::kAuto;  // the dialog always decides by itself
};

}  // namespace ft
