// The dialog's services on the real desktop: QMessageBox, QFileDialog and the system clipboard.
#pragma once

#include <QFileDialog>

#include "app/dialogservices.h"

namespace ft {

class QtDialogServices : public DialogServices {
public:
    void ShowWarning(QWidget* owner, const QString& text, const QString& caption) override;
    FileChoice ChooseFile(const FileChooserRequest& request) override;
    void SetClipboard(std::unique_ptr<QMimeData> data) override;
};

// Sets `chooser` up for `request`: its title, mode, filters and starting place.
void SetUpFileChooser(QFileDialog& chooser, const FileChooserRequest& request);

}  // namespace ft
