// The application object: sets up Qt for the program and runs the main dialog until it closes.
#pragma once

#include <QApplication>

namespace ft {

class CFileToolsApp : public QApplication {
public:
    CFileToolsApp(int& argc, char** argv);

    // Runs the dialog; returns false, so the program ends when the dialog closes.
    bool InitInstance();
};

// Builds the application and runs the dialog; the program's exit status.
int RunDialogWindow(int argc, char** argv);

}  // namespace ft
