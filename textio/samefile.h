// Whether two names denote one and the same existing file, whatever the spelling of the path
// and through any links: both are looked up and their device and inode compared.
#pragma once

#include <string>

namespace ft {

// True only when both names exist and lead to the same file. A name that does not exist yet
// is never the same file as another.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace ft
