// The dialog settings that the file sort reads.
#pragma once

#include "sortmerge/keyset.h"

namespace ft {

struct SortOptions {
    bool m_bSkipEqualRecords = true;  // "Gelijke records weglaten"
    bool m_bShowEqual = false;        // "Toon gelijke"
    bool m_bSkipEqualKeys = false;    // "Gelijke sleutel weglaten"
    int m_nSortOrder = kAscending;
};

}  // namespace ft
