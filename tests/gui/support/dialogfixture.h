// The real dialog, shown and active on the offscreen platform, with its services recorded.
#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <memory>

#include "app/controltemplate.h"
#include "app/filetoolsdlg.h"
#include "support/recordingservices.h"

namespace ft::test {

class DialogFixture {
public:
    DialogFixture();

    // False when the window could not be shown and activated.
    bool Ready() const { return m_ready; }

    QLineEdit* Edit(int id) const;
    QAbstractButton* Button(int id) const;

    // Puts the focus in the field by a click and types `text` over its content.
    void TypeInto(int id, const QString& text);
    // Leaves the focused field with Tab.
    void PressTab();
    // Clicks the control; a command that the click starts is waited for (WaitForCommand).
    void Click(int id);
    // Clicks the control and returns at once, also while a command that the click started runs.
    void Start(int id);
    // Lets the window's events run until the command has ended and its result is shown; false
    // when it is still running after a generous while.
    bool WaitForCommand();

    // The report box's lines as shown.
    QStringList Report() const;

    RecordingDialogServices services;
    std::unique_ptr<CFileToolsDlg> dlg;

private:
    bool m_ready = false;
};

}  // namespace ft::test
