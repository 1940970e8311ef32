#include "app/filetoolsapp.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

#include "app/appicon.h"
#include "app/dutchqttexts.h"
#include "app/filetoolsdlg.h"
#include "app/qtdialogservices.h"
#include "app/version.h"
#include "framework/exitstatus.h"

namespace ft {

CFileToolsApp::CFileToolsApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QString::fromUtf8(kApplicationTitle));
    setApplicationVersion(QString::fromUtf8(kApplicationVersion));
    setDesktopFileName(QStringLiteral("filetools"));
    setWindowIcon(ApplicationIcon());
    InstallDutchQtTexts(*this);
}

bool CFileToolsApp::InitInstance(const QString& inputFile) {
    QtDialogServices services;
    CFileToolsDlg dlg(services);
    dlg.m_strInputFile = inputFile;
    dlg.exec();
    return false;
}

namespace {

QtMessageHandler g_previousHandler = nullptr;

// While the application starts, a window system that cannot be reached (a display that is gone,
// a Wayland socket without a compositor) is fatal to Qt: it would abort. Say what happened in
// the program's own words instead, and end as a usage error.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (g_previousHandler != nullptr) g_previousHandler(type, context, message);
        return;
    }
    std::fputs(kNoDesktopText, stderr);
    std::fflush(stderr);
    std::_Exit(kExitUsage);
}

}  // namespace

// `filetools` without a command, or `filetools FILE`: the file's name goes into the input field.
int RunDialogWindow(int argc, char** argv) {
    g_previousHandler = qInstallMessageHandler(StartupMessageHandler);
    CFileToolsApp app(argc, argv);
    qInstallMessageHandler(g_previousHandler);
    app.InitInstance(argc > 1 ? QFile::decodeName(argv[1]) : QString());
    return kExitOk;
}

}  // namespace ft

// The entry point of the dialog module, which `filetools` loads only when it opens the window,
// so that a command on the command line never loads Qt.
extern "C" [[gnu::visibility("default")]] int FileToolsRunDialog(int argc, char** argv) {
    return ft::RunDialogWindow(argc, argv);
}
