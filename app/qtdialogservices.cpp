#include "app/qtdialogservices.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>

namespace ft {

void QtDialogServices::ShowWarning(QWidget* owner, const QString& text, const QString& caption) {
    QMessageBox::warning(owner, caption, text);
}

// Qt's file dialog reports no error codes: it returns a file or nothing, so a choice here is a
// path or a cancel. The chooser has no owner window; it is modal for the whole program.
FileChoice QtDialogServices::ChooseFile(const FileChooserRequest& request) {
    QFileDialog chooser;
    SetUpFileChooser(chooser, request);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return {};
    return {QDir::toNativeSeparators(chooser.selectedFiles().first()), 0};
}

// Qt's own file dialog rather than the desktop's: its name filters match without regard to
// case on every platform, so "*.TXT" also lists .txt and .Txt files on Linux.
void SetUpFileChooser(QFileDialog& chooser, const FileChooserRequest& request) {
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setWindowTitle(request.title);
    // "*.*" stands for every file, as the filter's name says, also one without an extension
    // (a word list named "nederlands"); Qt would want a dot in the name. Queued, so that it
    // comes after the chooser has applied the filter the user picked.
    QObject::connect(
        &chooser, &QFileDialog::filterSelected, &chooser,
        [&chooser](const QString& filter) {
            if (!filter.endsWith(QStringLiteral("(*.*)"))) return;
            if (auto* files = chooser.findChild<QFileSystemModel*>()) files->setNameFilters({QStringLiteral("*")});
        },
        Qt::QueuedConnection);
    chooser.setNameFilters(request.filter.split(QStringLiteral(";;")));
    if (request.mode == FileChooserMode::Open) {
        chooser.setAcceptMode(QFileDialog::AcceptOpen);
        chooser.setFileMode(QFileDialog::ExistingFile);
    } else {
        chooser.setAcceptMode(QFileDialog::AcceptSave);
        chooser.setFileMode(QFileDialog::AnyFile);  // asks before an existing file is overwritten
    }
    if (request.start.isEmpty()) return;
    const QFileInfo start(request.start);
    if (start.isDir()) {
        chooser.setDirectory(start.absoluteFilePath());
    } else {
        chooser.setDirectory(start.absolutePath());
        chooser.selectFile(start.fileName());
    }
}

void QtDialogServices::SetClipboard(std::unique_ptr<QMimeData> data) {
    QApplication::clipboard()->setMimeData(data.release());
}

}  // namespace ft
