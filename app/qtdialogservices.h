// The dialog's services on the real desktop: QMessageBox, QFileDialog and the system clipboard.
#pragma once

#include "app/dialogservices.h"

namespace ft {

class QtDialogServices : public DialogServices {
public:
    void ShowWarning(QWidget* owner, const QString& text, const QString& caption) override;
    std::optional<QString> GetOpenFileName(const QString& title, const QString& filter) override;
    std::optional<QString> GetSaveFileName(const QString& title, const QString& filter) override;
    void SetClipboardText(const QString& text) override;
};

}  // namespace ft
