// Leaving a name or key field saves the fields into the members; leaving one of the three
// input-file fields also shows the preview of the named file in the report box, and so does
// opening the window on a file.
#include <QTest>

#include "support/dialogtest.h"
#include "support/tempdir.h"

namespace ft::test {

namespace {

QString Member(const CFileToolsDlg& dlg, int id) {
    switch (id) {
    case IDC_INPUT_FILE: return dlg.m_strInputFile;
    case IDC_OUTPUT_FILE: return dlg.m_strOutputFile;
    case IDC_KEY_POSITIONS: return dlg.m_strKeyPositions;
    case IDC_FILE_A: return dlg.m_strFileA;
    case IDC_FILE_B: return dlg.m_strFileB;
    case IDC_FILE_C: return dlg.m_strFileC;
    }
    return {};
}

}  // namespace

class FocusLostTest : public PreviewDialogTest {
    Q_OBJECT

private slots:
    void everyFieldSavesAndPreviews_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("previews");
        QTest::addColumn<bool>("typed");  // the text changed before the focus left, or not
        const std::pair<int, bool> fields[] = {{IDC_INPUT_FILE, true},     {IDC_OUTPUT_FILE, false},
                                               {IDC_KEY_POSITIONS, false}, {IDC_FILE_A, true},
                                               {IDC_FILE_B, true},         {IDC_FILE_C, false}};
        for (const auto& [id, previews] : fields) {
            QTest::addRow("%d typed", id) << id << previews << true;
            QTest::addRow("%d unchanged", id) << id << previews << false;
        }
    }

    void everyFieldSavesAndPreviews() {
        QFETCH(int, id);
        QFETCH(bool, previews);
        QFETCH(bool, typed);
        const QString name = m_threeLines;
        if (!typed) {
            m_fixture->Edit(id)->setText(name);  // as if typed long ago, and saved
            m_fixture->dlg->UpdateData(true);
        }
        QTest::mouseClick(m_fixture->Edit(id), Qt::LeftButton);
        if (typed) QTest::keyClicks(m_fixture->Edit(id), name);
        m_fixture->Edit(IDC_SPLIT_MAX_LENGTH)->setText(QStringLiteral("7"));  // saved too, by any focus loss
        m_fixture->PressTab();

        QCOMPARE(Member(*m_fixture->dlg, id), name);
        QCOMPARE(m_fixture->dlg->m_nSplitMaxLength, 7);
        const QStringList preview = ThreeLinePreview(name);
        QCOMPARE(m_fixture->Report(), previews ? preview : kOldReport);
    }

    void previewAgainEachTimeTheFieldIsLeft() {
        const QString name = m_threeLines;
        m_fixture->TypeInto(IDC_FILE_A, name);
        m_fixture->Click(IDC_FILE_B);
        QCOMPARE(m_fixture->Report().size(), 5);
        m_fixture->dlg->m_listReport.ResetContent();
        m_fixture->Click(IDC_FILE_A);
        m_fixture->Click(IDC_SORT);  // a click on a button leaves the field too
        QCOMPARE(m_fixture->Report().size(), 5);
    }

    void leavingTheWindowCountsAsLeavingTheField() {
        const QString name = m_threeLines;
        m_fixture->TypeInto(IDC_FILE_B, name);
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(m_fixture->dlg->m_strFileB, name);
        QCOMPARE(m_fixture->Report().size(), 5);
    }

    void emptyOrUnreadableNameLeavesTheReport_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("missing") << QString::fromStdString(m_dir.File("weg.txt"));
        QTest::newRow("folder") << QString::fromStdString(m_dir.Path());
    }

    void emptyOrUnreadableNameLeavesTheReport() {
        QFETCH(QString, name);
        m_fixture->TypeInto(IDC_INPUT_FILE, name);
        m_fixture->PressTab();
        QCOMPARE(m_fixture->dlg->m_strInputFile, name);
        QCOMPARE(m_fixture->Report(), kOldReport);
    }

    // Which lines the preview takes and how it trims them is the preview command's own matter;
    // the dialog shows its lines as text, from old Windows files and from UTF-8 files alike.
    void previewShowsTheLinesAsText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("windows-1252") << QByteArray("caf\xE9  \n") << QStringList{QString::fromUtf8("caf\u00E9")};
        QTest::newRow("utf-8") << QByteArray("caf\xC3\xA9\n") << QStringList{QString::fromUtf8("caf\u00E9")};
    }

    void previewShowsTheLinesAsText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        WriteBytes(m_dir.File("in.txt"), bytes.toStdString());
        const QString name = QString::fromStdString(m_dir.File("in.txt"));
        m_fixture->TypeInto(IDC_INPUT_FILE, name);
        m_fixture->PressTab();
        QCOMPARE(m_fixture->Report(), QStringList{name} + lines + QStringList{"..."});
    }

    // `filetools FILE` opens the window with FILE in the input field and its preview shown, the
    // focus on "Sorteer" as always; a name that cannot be read shows nothing.
    void windowOpenedOnAFileShowsItsPreview() {
        for (const QString& name : {m_threeLines, m_threeLines + QStringLiteral(".weg")}) {
            RecordingDialogServices services;
            CFileToolsDlg dlg(services);
            dlg.m_strInputFile = name;
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            QCOMPARE(qobject_cast<QLineEdit*>(dlg.Control(IDC_INPUT_FILE))->text(), name);
            QCOMPARE(dlg.m_listReport.GetCount(), name == m_threeLines ? 5L : 0L);
            if (name == m_threeLines) QCOMPARE(dlg.m_listReport.GetText(4), std::string("..."));
            QCOMPARE(dlg.focusWidget(), dlg.Control(IDC_SORT));
            QVERIFY(services.warnings.empty());
        }
    }
};

}  // namespace ft::test

QTEST_MAIN(ft::test::FocusLostTest)
#include "focuslost_test.moc"
