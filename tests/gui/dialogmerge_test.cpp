// "Voeg samen" through the dialog: the names typed into the three fields, the merge code and
// the sort order chosen with their radio buttons, the button clicked; C, the six counts, the
// status field and the warning boxes show the result.
#include <QProgressBar>
#include <QTest>

#include "support/dialogtest.h"
#include "support/tempdir.h"

namespace ft::test {

class DialogMergeTest : public DialogTest {
    Q_OBJECT

private slots:
    void mergesWithTheCodeShownAndListsTheCounts() {
        TempDir dir;
        WriteBytes(dir.File("a.txt"), "appel\nkers\npeer\n");
        WriteBytes(dir.File("b.txt"), "kers\npruim\n");
        m_fixture->TypeInto(IDC_FILE_A, QString::fromStdString(dir.File("a.txt")));
        m_fixture->TypeInto(IDC_FILE_B, QString::fromStdString(dir.File("b.txt")));
        m_fixture->TypeInto(IDC_FILE_C, QString::fromStdString(dir.File("c.txt")));
        m_fixture->Click(IDC_MERGE_CODE5);  // everything
        m_fixture->Click(IDC_MERGE);

        QCOMPARE(ReadBytes(dir.File("c.txt")), std::string("appel\nkers\nkers\npeer\npruim\n"));
        QCOMPARE(m_fixture->Report(),
                 (QStringList{"Aantal records A: 3, waarvan gelijk: 0", "Aantal records B: 2, waarvan gelijk: 0",
                              "Aantal records C: 5", "     2 uit bestand A", "     1 uit bestand B",
                              "     1 gelijken uit bestand A en bestand B"}));
        QCOMPARE(m_fixture->Edit(IDC_STATUS)->text(), QStringLiteral("Samenvoegen klaar"));
        QCOMPARE(qobject_cast<QProgressBar*>(m_fixture->dlg->Control(IDC_PROGRESS))->value(), 100);
        QVERIFY(m_fixture->services.warnings.empty());
    }

    // Each refusal is a warning box under "Oei"; the status says the merge was abandoned and
    // the bar goes back to 0.
    void refusalShowsAWarningAndAbortsTheStatus() {
        TempDir dir;
        WriteBytes(dir.File("a.txt"), "b\na\n");
        WriteBytes(dir.File("b.txt"), "a\n");
        m_fixture->TypeInto(IDC_FILE_A, QString::fromStdString(dir.File("a.txt")));
        m_fixture->TypeInto(IDC_FILE_B, QString::fromStdString(dir.File("b.txt")));
        m_fixture->Click(IDC_MERGE);
        QCOMPARE(m_fixture->services.warnings.size(), size_t{1});
        QCOMPARE(m_fixture->services.warnings[0].first, QStringLiteral("Wel alle bestandsnamen invullen"));
        QCOMPARE(m_fixture->services.warnings[0].second, QStringLiteral("Oei"));
        QCOMPARE(m_fixture->Edit(IDC_STATUS)->text(), QStringLiteral("Samenvoegen afgebroken"));

        m_fixture->TypeInto(IDC_FILE_C, QString::fromStdString(dir.File("c.txt")));
        m_fixture->Click(IDC_MERGE);
        QCOMPARE(m_fixture->services.warnings.size(), size_t{2});
        QVERIFY(m_fixture->services.warnings[1].first.startsWith(QStringLiteral("Volgordefout record 2\nb\na\n")));
        QCOMPARE(m_fixture->Edit(IDC_STATUS)->text(), QStringLiteral("Samenvoegen afgebroken"));
        QCOMPARE(qobject_cast<QProgressBar*>(m_fixture->dlg->Control(IDC_PROGRESS))->value(), 0);
    }
};

}  // namespace ft::test

QTEST_MAIN(ft::test::DialogMergeTest)
#include "dialogmerge_test.moc"
