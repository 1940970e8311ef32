#include "app/filetoolsapp.h"

#include "app/appicon.h"
#include "app/filetoolsdlg.h"
#include "app/qtdialogservices.h"
#include "app/version.h"
#include "cli/commandline.h"

namespace ft {

CFileToolsApp::CFileToolsApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QString::fromUtf8(kApplicationTitle));
    setApplicationVersion(QString::fromUtf8(kApplicationVersion));
    setDesktopFileName(QStringLiteral("filetools"));
    setWindowIcon(ApplicationIcon());
}

bool CFileToolsApp::InitInstance() {
    QtDialogServices services;
    CFileToolsDlg dlg(services);
    dlg.exec();
    return false;
}

// `filetools` without a command. The command line is not looked at.
int RunDialogWindow(int argc, char** argv) {
    CFileToolsApp app(argc, argv);
    app.InitInstance();
    return kExitOk;
}

}  // namespace ft

// The entry point of the dialog module, which `filetools` loads only when it opens the window,
// so that a command on the command line never loads Qt.
extern "C" [[gnu::visibility("default")]] int FileToolsRunDialog(int argc, char** argv) {
    return ft::RunDialogWindow(argc, argv);
}
