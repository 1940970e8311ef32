/*
 * Follows symbolic links with stat() and compares inodes together with devices, since inode
 * numbers repeat across file systems.
 */
#include "textio/samefile.h"

#include <sys/stat.h>

namespace ft {

bool SameFile(const std::string& a, const std::string& b) {
    struct stat infoA {};
    struct stat infoB {};
    if (a.empty() || b.empty()) return false;
    if (::stat(a.c_str(), &infoA) != 0 || ::stat(b.c_str(), &infoB) != 0) return false;
    return infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
}

}  // namespace ft
