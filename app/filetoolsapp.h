// The application object: sets up Qt for the program and runs the main dialog until it closes.
#pragma once

#include <QApplication>

namespace ft {

class CFileToolsApp : public QApplication {
public:
    CFileToolsApp(int& argc, char** argv);

    // Runs the dialog, with `inputFile` in its input field and its preview shown where it is
    // not empty; returns false, so the program ends when the dialog closes.
    bool InitInstance(const QString& inputFile = QString());
};

// Builds the application and runs the dialog; the program's exit status.
int RunDialogWindow(int argc, char** argv);

}  // namespace ft
