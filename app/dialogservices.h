// The modal boxes and system services the dialog uses: warning boxes, the file choosers and the
// clipboard. The dialog takes them in its constructor; the program passes QtDialogServices,
// tests a recording fake, since a real modal box would block a test.
#pragma once

#include <QMimeData>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace ft {

// A file chooser: open an existing file, or name a file to write (asking before an existing one
// is overwritten).
enum class FileChooserMode { Open, Save };

struct FileChooserRequest {
    FileChooserMode mode;
    QString title;
    QString filter;  // in the chooser's form: "Tekstbestanden (*.TXT);;Alle bestanden (*.*)"
    QString start;   // the name in the field: the chooser opens at its folder with it selected
};

// What the chooser gave back: the full path of the chosen file; or no path, with error code 0
// when the user cancelled and the chooser's own nonzero code when it failed.
struct FileChoice {
    std::optional<QString> path;
    int errorCode = 0;
};

class DialogServices {
public:
    virtual ~DialogServices() = default;

    // A modal warning box with one OK button, owned by `owner`; returns when it is closed.
    virtual void ShowWarning(QWidget* owner, const QString& text, const QString& caption) = 0;

    // Runs a file chooser and returns when it is closed.
    virtual FileChoice ChooseFile(const FileChooserRequest& request) = 0;

    // Replaces the clipboard's content with `data`, which the clipboard then owns.
    virtual void SetClipboard(std::unique_ptr<QMimeData> data) = 0;

    // Replaces the clipboard's content with `text`.
    void SetClipboardText(const QString& text) {
        auto data = std::make_unique<QMimeData>();
        data->setText(text);
        SetClipboard(std::move(data));
    }
};

}  // namespace ft
