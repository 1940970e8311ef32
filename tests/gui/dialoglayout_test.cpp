// The dialog as it opens: every control of the template where the template puts it, with its
// caption, kind, tab order and default state, and every caption readable; a larger window gives
// its room to the report box.
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "app/controltemplate.h"
#include "app/dialogunits.h"
#include "app/reportview.h"
#include "app/textfit.h"
#include "sortmerge/mergeoptions.h"
#include "support/dialogtest.h"

namespace ft::test {

namespace {

// Compares the opened dialog with its template, row by row: Controls() must list the widgets in
// the order of DialogTemplate(), so the same index serves both. HasKind maps a template kind to
// the Qt class that must implement it, and Caption fetches the visible text whatever that class
// is. Expected positions come from DialogUnits, built on the dialog's own font, and text widths
// from NeededTextWidth. Later tests resize the window, walk the focus chain and click radio
// buttons, and they count on the dialog being in its opening state.
bool HasKind(const QWidget* widget, ControlKind kind) {
    // The four edit kinds share one class, so this switch cannot tell them apart; their
    // differences are tested through visibility, frame and focus policy. There is no default
    // label, which lets a compiler warn when a new kind is not handled.
    switch (kind) {
    case ControlKind::DefaultButton:
    case ControlKind::Button: return qobject_cast<const QPushButton*>(widget) != nullptr;
    case ControlKind::Edit:
    case ControlKind::NumberEdit:
    case ControlKind::StatusEdit:
    case ControlKind::HiddenEdit: return qobject_cast<const QLineEdit*>(widget) != nullptr;
    case ControlKind::Radio: return qobject_cast<const QRadioButton*>(widget) != nullptr;
    case ControlKind::CheckBox: return qobject_cast<const QCheckBox*>(widget) != nullptr;
    case ControlKind::ListBox: return qobject_cast<const ReportView*>(widget) != nullptr;
    case ControlKind::ProgressBar: return qobject_cast<const QProgressBar*>(widget) != nullptr;
    case ControlKind::Label: return qobject_cast<const QLabel*>(widget) != nullptr;
    case ControlKind::GroupBox: return qobject_cast<const QGroupBox*>(widget) != nullptr;
    }
    return false;
}

// The QAbstractButton branch serves push buttons, radio buttons and check boxes alike. A line edit
// yields its contents, and a widget with no text of its own, such as the progress bar, falls
// through to its window title.
QString Caption(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) return box->title();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
    return widget->windowTitle();
}

}  // namespace

class DialogLayoutTest : public DialogTest {
    Q_OBJECT

private slots:
    void everyTemplateRowIsAControl() {
        const auto rows = DialogTemplate();
        const auto& controls = m_fixture->dlg->Controls();
        // The fixed count catches a row dropped from the template itself, which the comparison of
        // the two sizes alone would miss.
        QCOMPARE(rows.size(), size_t{50});
        QCOMPARE(controls.size(), rows.size());
        // Dialog units scale with the font, so the conversion must use the font the dialog really
        // has.
        const DialogUnits units(m_fixture->dlg->font());
        for (size_t i = 0; i < rows.size(); ++i) {
            const ControlTemplate& row = rows[i];
            QWidget* widget = controls[i];
            const QString where = QStringLiteral("row %1, id %2").arg(i + 1).arg(row.id);
            // All on one page of the window, none inside another control.
            QVERIFY2(widget->parentWidget() == controls.front()->parentWidget(), qPrintable(where));
            QVERIFY2(widget->window() == m_fixture->dlg.get(), qPrintable(where));
            QVERIFY2(HasKind(widget, row.kind), qPrintable(where));
            // The text of these two kinds is data and not a caption: the split length, for one,
            // opens with 19 in it.
            if (row.kind != ControlKind::Edit && row.kind != ControlKind::NumberEdit) {
                QCOMPARE(Caption(widget), QString::fromUtf8(row.caption));
            }
            // Rows without an id cannot be looked up, so they are checked by their index only.
            if (row.id != kNoId) QCOMPARE(m_fixture->dlg->Control(row.id), widget);
            QCOMPARE(widget->isVisible(), row.kind != ControlKind::HiddenEdit);
            // Placed in dialog units; only a caption too wide for the font makes a control wider.
            const QRect expected = units.ToPixels(row.x, row.y, row.cx, row.cy);
            QCOMPARE(widget->pos(), expected.topLeft());
            QCOMPARE(widget->height(), expected.height());
            // A differing width passes only if it is larger and exactly what the text needs: with
            // 100 pixels expected and 112 needed, 112 passes and 105 or 120 fails. Group boxes are
            // exempt from this width check.
            if (widget->width() != expected.width() && qobject_cast<QGroupBox*>(widget) == nullptr) {
                QVERIFY2(widget->width() > expected.width() && widget->width() == NeededTextWidth(widget),
                         qPrintable(where));
            }
        }
    }

    void captionsAreExact() {
        // Compared as UTF-8 bytes, so the accented letter must be the single precomposed
        // character, bytes C3 A9, and not a plain e with a combining accent.
        QCOMPARE(m_fixture->Button(IDC_MERGE_CODE2)->text().toUtf8(),
                 QByteArray("in A en niet in B \xC3\xA9n in B en niet in A"));
        QCOMPARE(m_fixture->Button(IDC_MERGE_CODE4)->text(),
                 QString::fromUtf8("In A of B, gelijke \u00E9\u00E9n keer naar C"));
        // This label and the version text are reached by their row index in the template, so
        // inserting a row before them means updating those constants.
        const auto* keyLabel = qobject_cast<QLabel*>(m_fixture->dlg->Controls()[kKeyPositionsLabelRow]);
        QVERIFY(keyLabel->text().contains(QStringLiteral("aantal ....)\tLeeg = van begin tot eind")));
        const auto* version = qobject_cast<QLabel*>(m_fixture->dlg->Controls()[kVersionLabelRow]);
        QVERIFY(version->text().startsWith(QStringLiteral("Versie 1.0i")));
        QVERIFY(version->wordWrap());
    }

    void everyCaptionFitsAndNothingOverlaps() {
        const auto& controls = m_fixture->dlg->Controls();
        for (QWidget* widget : controls) {
            QVERIFY2(NeededTextWidth(widget) <= widget->width(), qPrintable(Caption(widget)));
            if (const auto* label = qobject_cast<QLabel*>(widget)) {
                // For a label that wraps, the width says little; the lines it breaks into at its
                // actual width must also fit its height.
                QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(label->text()));
            }
        }
        for (QWidget* a : controls) {
            for (QWidget* b : controls) {
                // Group boxes surround other controls and so overlap them by design. The remaining
                // geometries can be compared directly because all controls have the same parent
                // and thus the same coordinate system.
                if (a == b || qobject_cast<QGroupBox*>(a) || qobject_cast<QGroupBox*>(b)) continue;
                QVERIFY2(!a->geometry().intersects(b->geometry()),
                         qPrintable(a->objectName() + Caption(a) + " / " + b->objectName() + Caption(b)));
            }
        }
    }

    void windowOpensAtTheTemplateSizeAndCanGrow() {
        CFileToolsDlg* dlg = m_fixture->dlg.get();
        const DialogUnits units(dlg->font());
        const QSize templateSize(units.ToPixelsX(kDialogWidth), units.ToPixelsY(kDialogHeight));
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Bestanden sorteren, splitsen, samenvoegen"));
        QCOMPARE(dlg->size(), templateSize);
        // The minimum equals the opening size, so the window can grow but never shrink below the
        // template and cut off controls.
        QCOMPARE(dlg->minimumSize(), templateSize);
        // Four times the template size stands for having no practical upper limit.
        QVERIFY(dlg->maximumWidth() > 4 * templateSize.width() && dlg->maximumHeight() > 4 * templateSize.height());
        QVERIFY(dlg->windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(dlg->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(dlg->isWindow() && dlg->parentWidget() == nullptr);
        QVERIFY(!dlg->windowIcon().isNull());
        QVERIFY(dlg->windowIcon().availableSizes().contains(QSize(16, 16)));
        const QPoint offCentre = dlg->geometry().center() - dlg->screen()->availableGeometry().center();
        // Centred on the screen, give or take the title bar and frame the window manager adds.
        QVERIFY2(qAbs(offCentre.x()) <= 40 && qAbs(offCentre.y()) <= 40,
                 qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    }

    // The report box takes the room of a larger window; "Kopieer" and the version text beside it
    // follow the edges; every other control stays where the template puts it, and all is in sight.
    void reportBoxTakesTheRoomOfALargerWindow() {
        CFileToolsDlg* dlg = m_fixture->dlg.get();
        const auto& controls = dlg->Controls();
        QWidget* report = dlg->Control(IDC_REPORT);
        QWidget* copy = dlg->Control(IDC_COPY_REPORT);
        QWidget* version = controls[kVersionLabelRow];
        std::vector<QRect> before;
        before.reserve(controls.size());
        // The old geometries must be taken before the resize, since every expectation below is an
        // offset from them.
        for (QWidget* widget : controls) before.push_back(widget->geometry());
        const QSize reportBefore = report->size();
        const QSize extra(160, 120);
        dlg->resize(dlg->size() + extra);
        // The new layout may arrive only through the event loop, so this waits until the report
        // box has grown before the other controls are measured.
        QTRY_COMPARE(report->size(), reportBefore + extra);
        for (size_t i = 0; i < controls.size(); ++i) {
            QRect expected = before[i];
            // With 160 by 120 extra pixels, the report box grows by both amounts in place, the
            // copy button moves 160 right and 120 down, and the version text moves 160 right only.
            if (controls[i] == report) expected.setSize(expected.size() + extra);
            if (controls[i] == copy) expected.translate(extra.width(), extra.height());
            if (controls[i] == version) expected.translate(extra.width(), 0);
            QCOMPARE(controls[i]->geometry(), expected);
            if (controls[i]->isVisible()) {
                // A control's geometry is relative to its parent, so its corner is mapped to
                // window coordinates before it is compared with the window's rectangle. Hidden
                // controls are left out because nobody sees them.
                const QRect inWindow(controls[i]->mapTo(dlg, QPoint(0, 0)), controls[i]->size());
                QVERIFY2(dlg->rect().contains(inWindow), qPrintable(controls[i]->objectName()));
            }
        }
        for (QWidget* other : {copy, version}) QVERIFY(!other->geometry().intersects(report->geometry()));
        QVERIFY(!version->geometry().intersects(copy->geometry()));
    }

    // The columns of a frequency table and the byte positions of a preview line up.
    void reportBoxUsesTheFixedWidthFont() {
        const QWidget* report = m_fixture->dlg->Control(IDC_REPORT);
        QCOMPARE(report->font(), QFontDatabase::systemFont(QFontDatabase::FixedFont));
        // A QFont only states what is asked for; QFontInfo tells what the system actually
        // supplied, so this catches a substitute with varying widths.
        QVERIFY(QFontInfo(report->font()).fixedPitch());
    }

    void startsWithTheDefaults() {
        CFileToolsDlg* dlg = m_fixture->dlg.get();
        for (const int id :
             {IDC_INPUT_FILE, IDC_OUTPUT_FILE, IDC_KEY_POSITIONS, IDC_STATUS, IDC_FILE_A, IDC_FILE_B, IDC_FILE_C}) {
            QVERIFY(m_fixture->Edit(id)->text().isEmpty());
        }
        QCOMPARE(m_fixture->Edit(IDC_SPLIT_MAX_LENGTH)->text(), QStringLiteral("19"));
        QVERIFY(m_fixture->Button(IDC_SKIP_EQUAL_RECORDS)->isChecked());
        QVERIFY(!m_fixture->Button(IDC_SHOW_EQUAL)->isChecked());
        QVERIFY(!m_fixture->Button(IDC_SKIP_EQUAL_KEYS)->isChecked());
        for (const int id : {IDC_ASCENDING, IDC_DESCENDING, IDC_MERGE_CODE1, IDC_MERGE_CODE2, IDC_MERGE_CODE3,
                             IDC_MERGE_CODE4, IDC_MERGE_CODE5}) {
            // Exactly one button in each of the two radio groups starts checked: ascending and
            // merge code 3.
            QCOMPARE(m_fixture->Button(id)->isChecked(), id == IDC_ASCENDING || id == IDC_MERGE_CODE3);
        }
        // The members are compared without an exchange first, so they must agree with the controls
        // from the moment the dialog opens.
        QCOMPARE(dlg->m_nSortOrder, kAscending);
        QCOMPARE(dlg->m_nMergeCode, kMergeInBoth);
        QCOMPARE(dlg->m_bSkipEqualRecords, true);
        QCOMPARE(dlg->m_bShowEqual, false);
        QCOMPARE(dlg->m_bSkipEqualKeys, false);
        QCOMPARE(dlg->m_nSplitMaxLength, 19);
        QCOMPARE(dlg->m_listReport.GetCount(), 0L);
        QCOMPARE(qobject_cast<QProgressBar*>(dlg->Control(IDC_PROGRESS))->value(), 0);
        QCOMPARE(QApplication::focusWidget(), dlg->Control(IDC_SORT));
        QVERIFY(qobject_cast<QPushButton*>(dlg->Control(IDC_SORT))->isDefault());
        QCOMPARE(dlg->m_editClipboard, dlg->Control(IDC_CLIPBOARD));
    }

    void statusAndNumberFieldsHaveTheirStyles() {
        QLineEdit* status = m_fixture->Edit(IDC_STATUS);
        QVERIFY(status->isReadOnly());
        QVERIFY(!status->hasFrame());
        // Click focus lets the user select and copy the status with the mouse while Tab passes it
        // by.
        QCOMPARE(status->focusPolicy(), Qt::ClickFocus);
        QVERIFY(m_fixture->Edit(IDC_SPLIT_MAX_LENGTH)->hasFrame());
        // isHidden() is true only for a widget that is itself hidden, not for one that is
        // invisible merely because its window is.
        QVERIFY(m_fixture->Edit(IDC_CLIPBOARD)->isHidden());
    }

    // The focus chain holds the tab stops in template order. (Tab itself passes over the unchecked
    // buttons of a radio group, as the platform does.)
    void tabOrderIsTemplateOrder() {
        QList<QWidget*> expected;
        for (const ControlTemplate& row : DialogTemplate()) {
            // Tab stops are looked up by id, so a template row with this style needs an id of its
            // own.
            if (row.style & kTabStop) expected << m_fixture->dlg->Control(row.id);
        }
        QList<QWidget*> chain;
        // The focus chain is a ring, so the walk starts after the dialog and ends on reaching it
        // again.
        for (QWidget* w = m_fixture->dlg->nextInFocusChain(); w != m_fixture->dlg.get(); w = w->nextInFocusChain()) {
            // The bit test accepts strong focus, which includes tab focus, and rejects click
            // focus, so the status field stays out of the list.
            if (w->focusPolicy() & Qt::TabFocus) chain << w;
        }
        QCOMPARE(chain, expected);
        // Focus starts on the sort button, so one Tab reaches the letter combination button. The
        // first Shift+Tab returns to the sort button and the second goes on to the split length.
        m_fixture->PressTab();
        QCOMPARE(QApplication::focusWidget(), m_fixture->dlg->Control(IDC_LETTER_COMBINATION));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), m_fixture->dlg->Control(IDC_SPLIT_MAX_LENGTH));
    }

    void radioGroupsAreSeparate() {
        // Radio buttons under one parent exclude each other unless they are grouped, so a click in
        // either group must leave the choice in the other alone. Both directions are tried.
        m_fixture->Click(IDC_DESCENDING);
        QVERIFY(m_fixture->Button(IDC_DESCENDING)->isChecked());
        QVERIFY(!m_fixture->Button(IDC_ASCENDING)->isChecked());
        QVERIFY(m_fixture->Button(IDC_MERGE_CODE3)->isChecked());
        m_fixture->Click(IDC_MERGE_CODE1);
        QVERIFY(m_fixture->Button(IDC_DESCENDING)->isChecked());
        QVERIFY(!m_fixture->Button(IDC_MERGE_CODE3)->isChecked());
    }
};

}  // namespace ft::test

QTEST_MAIN(ft::test::DialogLayoutTest)
#include "dialoglayout_test.moc"
