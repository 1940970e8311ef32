// The data exchange between the members and the controls, the option handlers, and the keys
// that close the dialog or press its default button.
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "sortmerge/mergeoptions.h"
#include "support/dialogtest.h"
#include "support/tempdir.h"

namespace ft::test {

// Simulates typing, clicks and key presses on the dialog and compares its public members with what
// the controls show. UpdateData(true) saves the controls into the members and UpdateData(false)
// loads the members back; leaving a field such as the key positions triggers a save too. The tests
// share no state of their own: they work on m_fixture and rely on the dialog being in its opening
// state, with a split length of 19. Warning boxes are not shown but collected in
// services.warnings, so a test can count them and read their text and title.
class DataExchangeTest : public DialogTest {
    Q_OBJECT

private slots:
    // The refused rows expect 19, the opening value, because a refused text must leave the member
    // as it was. 99999999999 does not fit in a 32-bit int, yet it must get the range warning and
    // not the one for text that is no number.
    void splitLength_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("member");
        QTest::addColumn<QString>("warning");
        const QString range = QStringLiteral("Voer een geheel getal in tussen 2 en 99.");
        QTest::newRow("7") << "7" << true << 7 << QString();
        QTest::newRow("2") << "2" << true << 2 << QString();
        QTest::newRow("99") << "99" << true << 99 << QString();
        QTest::newRow("1") << "1" << false << 19 << range;
        QTest::newRow("100") << "100" << false << 19 << range;
        QTest::newRow("huge") << "99999999999" << false << 19 << range;
        QTest::newRow("empty") << "" << false << 19 << QStringLiteral("Voer een geheel getal in.");
    }

    // Typed into the split length field, the length reaches the member at the next saving exchange, here
    // the one of leaving the key-positions field.
    void splitLength() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(int, member);
        QFETCH(QString, warning);
        // The length is typed first so that focus has left its field before the save; moving on to
        // the key positions does not save by itself, which the check for 19 below pins down.
        m_fixture->TypeInto(IDC_SPLIT_MAX_LENGTH, text);
        m_fixture->TypeInto(IDC_KEY_POSITIONS, QStringLiteral("1,2"));
        QCOMPARE(m_fixture->dlg->m_nSplitMaxLength, 19);  // not yet
        m_fixture->PressTab();
        QCOMPARE(m_fixture->dlg->m_nSplitMaxLength, member);
        QCOMPARE(m_fixture->dlg->m_strKeyPositions, QStringLiteral("1,2"));  // saved before the failing field
        if (accepted) {
            QVERIFY(m_fixture->services.warnings.empty());
            return;
        }
        QCOMPARE(m_fixture->services.warnings.size(), size_t{1});
        QCOMPARE(m_fixture->services.warnings[0].first, warning);
        QCOMPARE(m_fixture->services.warnings[0].second, QStringLiteral("filetools"));
        QCOMPARE(QApplication::focusWidget(), m_fixture->dlg->Control(IDC_SPLIT_MAX_LENGTH));
        // The refused text stays in the field and is selected, so the next keystroke replaces it.
        QCOMPARE(m_fixture->Edit(IDC_SPLIT_MAX_LENGTH)->selectedText(), text);
    }

    void splitLengthTakesDigitsOnlyFromTheKeyboardButReadsPastedText() {
        // The letter, the minus sign and the space are dropped key by key, which leaves "12".
        m_fixture->TypeInto(IDC_SPLIT_MAX_LENGTH, QStringLiteral("1a-2 "));
        QCOMPARE(m_fixture->Edit(IDC_SPLIT_MAX_LENGTH)->text(), QStringLiteral("12"));
        QApplication::clipboard()->setText(QStringLiteral("12abc"));
        // Without the selection the paste would be added to the "12" already there instead of
        // replacing it.
        m_fixture->Edit(IDC_SPLIT_MAX_LENGTH)->selectAll();
        QTest::keyClick(m_fixture->Edit(IDC_SPLIT_MAX_LENGTH), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m_fixture->Edit(IDC_SPLIT_MAX_LENGTH)->text(), QStringLiteral("12abc"));
        // Saving reads the leading digits of "12abc" as 12 and succeeds. The field keeps its
        // pasted text until the load below rewrites it from the member.
        QVERIFY(m_fixture->dlg->UpdateData(true));
        QCOMPARE(m_fixture->dlg->m_nSplitMaxLength, 12);
        QVERIFY(m_fixture->dlg->UpdateData(false));
        QCOMPARE(m_fixture->Edit(IDC_SPLIT_MAX_LENGTH)->text(), QStringLiteral("12"));
    }

    void loadingPutsTheStoredLengthBack() {
        // The 42 is never saved, so the member still holds 19 and the load overwrites the typed
        // text with it.
        m_fixture->TypeInto(IDC_SPLIT_MAX_LENGTH, QStringLiteral("42"));
        m_fixture->dlg->UpdateData(false);
        QCOMPARE(m_fixture->Edit(IDC_SPLIT_MAX_LENGTH)->text(), QStringLiteral("19"));
    }

    // The failing exchange moves the focus to the split length field; the focus loss that this causes in
    // the field just clicked must not start a second exchange and a second warning.
    void focusLossDuringAnExchangeIsIgnored() {
        TempDir dir;
        const QString name = QString::fromStdString(dir.File("a.txt"));
        WriteBytes(dir.File("a.txt"), "regel\n");
        m_fixture->TypeInto(IDC_SPLIT_MAX_LENGTH, QStringLiteral("1"));
        m_fixture->TypeInto(IDC_INPUT_FILE, name);
        // The click takes the focus from the input field and so starts the save: the name is
        // stored, then the length 1 is refused and its field gets the focus instead of the clicked
        // one.
        m_fixture->Click(IDC_OUTPUT_FILE);
        QCOMPARE(m_fixture->services.warnings.size(), size_t{1});
        QCOMPARE(QApplication::focusWidget(), m_fixture->dlg->Control(IDC_SPLIT_MAX_LENGTH));
        QCOMPARE(m_fixture->dlg->m_strInputFile, name);
        // The preview follows the failed exchange, since the name was saved before the length.
        QCOMPARE(m_fixture->Report(), (QStringList{name, "regel", "..."}));
    }

    void checkBoxesToggleTheirMembers() {
        CFileToolsDlg* dlg = m_fixture->dlg.get();
        // Pointers to members let one loop pair each control id with the member it must drive.
        const std::pair<int, bool CFileToolsDlg::*> boxes[] = {
            {IDC_SKIP_EQUAL_RECORDS, &CFileToolsDlg::m_bSkipEqualRecords},
            {IDC_SHOW_EQUAL, &CFileToolsDlg::m_bShowEqual},
            {IDC_SKIP_EQUAL_KEYS, &CFileToolsDlg::m_bSkipEqualKeys},
        };
        // The boxes do not all open in the same state, so the checks are relative to the first
        // value: true goes to false on the click and back to true on the space bar. The save that
        // follows must not flip it again.
        for (const auto& [id, member] : boxes) {
            const bool first = dlg->*member;
            m_fixture->Click(id);
            QCOMPARE(dlg->*member, !first);
            QCOMPARE(m_fixture->Button(id)->isChecked(), dlg->*member);
            QTest::keyClick(m_fixture->Button(id), Qt::Key_Space);
            QCOMPARE(dlg->*member, first);
            dlg->UpdateData(true);
            QCOMPARE(dlg->*member, m_fixture->Button(id)->isChecked());
        }
    }

    void radioButtonsSetTheOptions() {
        CFileToolsDlg* dlg = m_fixture->dlg.get();
        // Descending comes first because the dialog opens ascending; clicking ascending first
        // would pass even if its handler did nothing.
        m_fixture->Click(IDC_DESCENDING);
        QCOMPARE(dlg->m_nSortOrder, kDescending);
        m_fixture->Click(IDC_ASCENDING);
        QCOMPARE(dlg->m_nSortOrder, kAscending);
        const std::pair<int, MergeCode> radios[] = {
            {IDC_MERGE_CODE1, kMergeOnlyInA},   {IDC_MERGE_CODE2, kMergeInOneOnly},  {IDC_MERGE_CODE3, kMergeInBoth},
            {IDC_MERGE_CODE4, kMergeUnionOnce}, {IDC_MERGE_CODE5, kMergeEverything},
        };
        for (const auto& [id, code] : radios) {
            m_fixture->Click(id);
            QCOMPARE(dlg->m_nMergeCode, code);
        }
        m_fixture->Click(IDC_DESCENDING);
        // Loading sets the buttons from the members and saving reads them back. The round trip
        // must keep descending and the last merge code clicked in the loop, code 5.
        dlg->UpdateData(false);
        dlg->UpdateData(true);
        QVERIFY(m_fixture->Button(IDC_DESCENDING)->isChecked());
        QVERIFY(m_fixture->Button(IDC_MERGE_CODE5)->isChecked());
        QCOMPARE(dlg->m_nSortOrder, kDescending);
    }

    void enterOnAnotherPushButtonPressesThatButton() {
        m_fixture->Button(IDC_COPY_REPORT)->setFocus();
        QTest::keyClick(m_fixture->Button(IDC_COPY_REPORT), Qt::Key_Return);
        // An empty status proves the point because a sort without an input file would have written
        // a message there.
        QVERIFY(m_fixture->Edit(IDC_STATUS)->text().isEmpty());  // "Sorteer" did not run
        QVERIFY(m_fixture->dlg->isVisible());
    }

    void escapeClosesAtOnce() {
        // A length that a save would refuse must not keep the dialog open.
        m_fixture->TypeInto(IDC_SPLIT_MAX_LENGTH, QStringLiteral("1"));
        QTest::keyClick(m_fixture->Edit(IDC_SPLIT_MAX_LENGTH), Qt::Key_Escape);
        QVERIFY(!m_fixture->dlg->isVisible());
        QCOMPARE(m_fixture->dlg->result(), int(QDialog::Rejected));

        // The first dialog is closed by now, so the second half needs a fixture of its own. Its
        // member stays empty although "naam" was typed, which shows that Escape discards the field
        // instead of saving it.
        DialogFixture second;
        QVERIFY(second.Ready());
        second.TypeInto(IDC_INPUT_FILE, QStringLiteral("naam"));
        QTest::keyClick(second.Edit(IDC_INPUT_FILE), Qt::Key_Escape);
        QVERIFY(!second.dlg->isVisible());
        QVERIFY(second.services.warnings.empty());
        QVERIFY(second.dlg->m_strInputFile.isEmpty());
    }

    void closeBoxClosesAtOnce() {
        m_fixture->TypeInto(IDC_INPUT_FILE, QStringLiteral("naam"));
        QVERIFY(m_fixture->dlg->close());
        QVERIFY(!m_fixture->dlg->isVisible());
        QVERIFY(m_fixture->services.warnings.empty());
    }
};

}  // namespace ft::test

// Creates the QApplication and runs the private slots as tests. The moc file is included below
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(ft::test::DataExchangeTest)
#include "dataexchange_test.moc"
