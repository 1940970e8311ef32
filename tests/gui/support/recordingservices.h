// The dialog's services as a recording fake: warnings are kept instead of shown, the file
// choosers record what they were asked and answer with a scripted choice (a path, a cancel or an
// error code) or run out of memory, the clipboard is a string.
#pragma once

#include <QString>
#include <new>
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
    FileChoice ChooseFile(const FileChooserRequest& request) override {
        requests.push_back(request);
        if (chooserRunsOutOfMemory) throw std::bad_alloc();
        return choice;
    }
    // Takes the text as a paste would.
    void SetClipboard(std::unique_ptr<QMimeData> data) override { clipboard = data->text(); }

    std::vector<std::pair<QString, QString>> warnings;  // (text, caption)
    FileChoice choice;                                  // cancelled unless a test scripts otherwise
    bool chooserRunsOutOfMemory = false;                // a chooser throws std::bad_alloc
    std::vector<FileChooserRequest> requests;
    std::optional<QString> clipboard;  // nothing until something is copied
};

}  // namespace ft::test
