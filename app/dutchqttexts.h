// Qt's own texts in Dutch, as the rest of the window is: the file chooser, the question before a
// file is overwritten, the buttons of message boxes. They come from Qt's Dutch translation in the
// system's Qt translations folder (Debian's qt6-translations-l10n); without it they stay English.
#pragma once

#include <QCoreApplication>

namespace ft {

// Installs Qt's Dutch translation in `app`, whatever the user's language (the window is Dutch);
// false when it is not installed.
bool InstallDutchQtTexts(QCoreApplication& app);

}  // namespace ft
