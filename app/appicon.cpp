/*
 * Collects the PNG resources in one QIcon, from which Qt picks by size.
 */
#include "app/appicon.h"

namespace ft {

QIcon ApplicationIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/icons/filetools-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace ft
