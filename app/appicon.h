// The program's icon: a sheet with sorted lines, at 16, 32 and 48 pixels.
#pragma once

#include <QIcon>

namespace ft {

QIcon ApplicationIcon();

}  // namespace ft
