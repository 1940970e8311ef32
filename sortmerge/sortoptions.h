// The dialog settings that the file sort reads.
#pragma once

#include <cstdint>
#include <string>

#include "sortmerge/keyset.h"
#include "textio/utf8.h"

namespace ft {

struct SortOptions {
    bool m_bSkipEqualRecords = true;  // "Gelijke records weglaten"
    bool m_bShowEqual = false;        // "Toon gelijke"
    bool m_bSkipEqualKeys = false;    // "Gelijke sleutel weglaten"
    int m_nSortOrder = kAscending;
    EncodingChoice encoding = EncodingChoice::kAuto;  // the dialog always decides by itself
    // The memory the sort may use (0: DefaultSortBudget), and the folder of the temporary files
    // of a sort larger than that (empty: TMPDIR, else /tmp).
    std::uint64_t m_nBufferSize = 0;
    std::string m_strTempFolder;
    // The left-out records go to the report box as they are written, instead of all at once
    // after the output is committed (the command line, where the box prints them).
    bool m_bStreamShown = false;
    // Records equal on the keys keep their input order (a sort in runs always keeps it).
    bool m_bStable = false;
};

}  // namespace ft
