#include "app/qtdialogservices.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMessageBox>

namespace ft {

namespace {

std::optional<QString> Chosen(const QString& name) {
    if (name.isEmpty()) return std::nullopt;
    return name;
}

}  // namespace

void QtDialogServices::ShowWarning(QWidget* owner, const QString& text, const QString& caption) {
    QMessageBox::warning(owner, caption, text);
}

// The choosers have no owner, so the main window stays usable while one is open.
std::optional<QString> QtDialogServices::GetOpenFileName(const QString& title, const QString& filter) {
    return Chosen(QFileDialog::getOpenFileName(nullptr, title, QString(), filter));
}

std::optional<QString> QtDialogServices::GetSaveFileName(const QString& title, const QString& filter) {
    return Chosen(QFileDialog::getSaveFileName(nullptr, title, QString(), filter));
}

void QtDialogServices::SetClipboardText(const QString& text) { QApplication::clipboard()->setText(text); }

}  // namespace ft
