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
    void Click(int id);

    // The report box's lines as shown.
    QStringList Report() const;

    RecordingDialogServices services;
    std::unique_ptr<CFileToolsDlg> dlg;

private:
    bool m_ready = false;
};

}  // namespace ft::test
