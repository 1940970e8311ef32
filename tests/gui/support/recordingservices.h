// The dialog's services as a recording fake: warnings are kept instead of shown, the file
// choosers answer with a prepared name (or cancel), the clipboard is a string.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "app/dialogservices.h"

namespace ft::test {

class RecordingDialogServices : public DialogServices {
public:
    void ShowWarning(QWidget*, const QString& text, const QString& caption) override {
        warnings.emplace_back(text, caption);
    }
    std::optional<QString> GetOpenFileName(const QString& title, const QString&) override {
        titles << title;
        return chosenFile;
    }
    std::optional<QString> GetSaveFileName(const QString& title, const QString&) override {
        titles << title;
        return chosenFile;
    }
    void SetClipboardText(const QString& text) override { clipboard = text; }

    std::vector<std::pair<QString, QString>> warnings;  // (text, caption)
    std::optional<QString> chosenFile;
    QStringList titles;
    QString clipboard;
};

}  // namespace ft::test
