/*
 * Plays the user of a real dialog: mouse clicks and key strokes go to its controls, found by id,
 * and the report box is read back as text. Clicking is split into starting a command and waiting
 * for its end, so a test can also act while one runs.
 */
#include "support/dialogfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include "app/textconvert.h"

namespace ft::test {

// `services` is declared before `dlg`, so it exists when the dialog receives it and is destroyed
// after it.
DialogFixture::DialogFixture() : dlg(std::make_unique<CFileToolsDlg>(services)) {
    dlg->show();
    dlg->activateWindow();  // a display without a window manager activates nothing by itself
    m_ready = QTest::qWaitForWindowActive(dlg.get());
}

// Null when the control is not a line edit.
QLineEdit* DialogFixture::Edit(int id) const { return qobject_cast<QLineEdit*>(dlg->Control(id)); }

QAbstractButton* DialogFixture::Button(int id) const { return qobject_cast<QAbstractButton*>(dlg->Control(id)); }

void DialogFixture::TypeInto(int id, const QString& text) {
    QLineEdit* edit = Edit(id);
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    // Typing an empty text sends no key and would leave the selected content standing.
    if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
    else QTest::keyClicks(edit, text);
}

void DialogFixture::PressTab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

// Check boxes and radio buttons are clicked on their mark, which lies at their left.
void DialogFixture::Click(int id) {
    Start(id);
    WaitForCommand();
}

void DialogFixture::Start(int id) {
    QWidget* control = dlg->Control(id);
    const bool mark = qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control);
    // A check box 200 wide and 20 high is clicked at (10, 10), not at (99, 9).
    const QPoint at = mark ? QPoint(control->height() / 2, control->height() / 2) : control->rect().center();
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, at);
}

bool DialogFixture::WaitForCommand() {
    // Returns at once when nothing runs, otherwise handles events for up to two minutes.
    return QTest::qWaitFor([this] { return !dlg->IsCommandRunning(); }, 120000);
}

QStringList DialogFixture::Report() const {
    QStringList lines;
    for (long i = 0; i < dlg->m_listReport.GetCount(); ++i) lines << DisplayText(dlg->m_listReport.GetText(i));
    return lines;
}

}  // namespace ft::test
