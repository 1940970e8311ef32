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
int RunDialog(int argc, char** argv) {
    CFileToolsApp app(argc, argv);
    app.InitInstance();
    return kExitOk;
}

}  // namespace ft
