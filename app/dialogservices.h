// The modal boxes and system services the dialog uses: warning boxes, the file choosers and the
// clipboard. The dialog takes them in its constructor; the program passes QtDialogServices,
// tests a recording fake, since a real modal box would block a test.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace ft {

class DialogServices {
public:
    virtual ~DialogServices() = default;

    // A modal warning box with one OK button, owned by `owner`; returns when it is closed.
    virtual void ShowWarning(QWidget* owner, const QString& text, const QString& caption) = 0;

    // The full path of the chosen file, or nothing when the user cancelled. `filter` is in the
    // file chooser's form, e.g. "Tekstbestanden (*.TXT);;Alle bestanden (*.*)".
    virtual std::optional<QString> GetOpenFileName(const QString& title, const QString& filter) = 0;
    virtual std::optional<QString> GetSaveFileName(const QString& title, const QString& filter) = 0;

    // Replaces the clipboard's content with `text`.
    virtual void SetClipboardText(const QString& text) = 0;
};

}  // namespace ft
