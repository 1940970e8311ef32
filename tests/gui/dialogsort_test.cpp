// "Sorteer" through the dialog as a user runs it: names typed into the fields, the fields left,
// the button clicked; the status field, the progress bar and the files show the result.
#include <QProgressBar>
#include <QTest>

#include "support/dialogtest.h"
#include "support/tempdir.h"

namespace ft::test {

class DialogSortTest : public DialogTest {
    Q_OBJECT

private slots:
    void sortsTheNamedFileWithTheOptionsShown() {
        TempDir dir;
        const std::string input = dir.File("invoer.txt");
        const std::string output = dir.File("uitvoer.txt");
        WriteBytes(input, "b 2\na 1\nb 2\nc 3\na 9\n");
        m_fixture->TypeInto(IDC_INPUT_FILE, QString::fromStdString(input));
        m_fixture->TypeInto(IDC_OUTPUT_FILE, QString::fromStdString(output));
        m_fixture->TypeInto(IDC_KEY_POSITIONS, QStringLiteral("1,1"));
        m_fixture->Click(IDC_DESCENDING);
        m_fixture->Click(IDC_SKIP_EQUAL_KEYS);  // equal keys left out
        m_fixture->Click(IDC_SHOW_EQUAL);       // and listed
        m_fixture->Click(IDC_SORT);

        QCOMPARE(m_fixture->Edit(IDC_STATUS)->text(), QStringLiteral("Sorteren klaar, aantal records: 5 -> 3"));
        QCOMPARE(m_fixture->dlg->m_strStatus, m_fixture->Edit(IDC_STATUS)->text());
        QCOMPARE(qobject_cast<QProgressBar*>(m_fixture->dlg->Control(IDC_PROGRESS))->value(), 100);
        // Of the records with an equal key the sort keeps the one it meets first, and lists the others.
        QCOMPARE(ReadBytes(output), std::string("c 3\nb 2\na 9\n"));
        QCOMPARE(m_fixture->Report(), (QStringList{"b 2", "a 1"}));
        QCOMPARE(ReadBytes(input), std::string("b 2\na 1\nb 2\nc 3\na 9\n"));
    }

    // The sort runs on its own thread and the window shows its position every few tens of
    // milliseconds, so the sort is made long enough for several of them on any machine.
    void progressBarMovesDuringALongSort() {
        TempDir dir;
        std::string lines;
        for (int i = 0; i < 2000000; ++i) lines += std::to_string((i * 7919LL) % 2000000) + "\n";
        WriteBytes(dir.File("groot.txt"), lines);
        m_fixture->TypeInto(IDC_INPUT_FILE, QString::fromStdString(dir.File("groot.txt")));
        m_fixture->PressTab();
        auto* bar = qobject_cast<QProgressBar*>(m_fixture->dlg->Control(IDC_PROGRESS));
        QList<int> shown;
        connect(bar, &QProgressBar::valueChanged, this, [&shown](int value) { shown << value; });
        m_fixture->Click(IDC_SORT);
        QVERIFY2(shown.size() > 2, qPrintable(QString::number(shown.size())));
        QCOMPARE(shown.back(), 100);
        QCOMPARE(m_fixture->Edit(IDC_STATUS)->text(),
                 QStringLiteral("Sorteren klaar, aantal records: 2000000 -> 2000000"));
    }

    // A key text in error also gets a box that says under the status what is wrong with it.
    void statusTellsWhatWentWrong_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("inputExists");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no input") << "" << false << "Invoerbestand is er niet"
                                  << "";
        QTest::newRow("bad keys") << "0,1" << true << "Sorteervelden incorrect"
                                  << "veld 1: vanaf 0 is kleiner dan 1";
        QTest::newRow("half field") << "1,3,4" << true << "Sorteervelden incorrect"
                                    << "een veld heeft een vanaf en een aantal: 4 alleen is half";
    }

    void statusTellsWhatWentWrong() {
        QFETCH(QString, keys);
        QFETCH(bool, inputExists);
        QFETCH(QString, status);
        QFETCH(QString, reason);
        TempDir dir;
        if (inputExists) WriteBytes(dir.File("in.txt"), "x\n");
        m_fixture->TypeInto(IDC_INPUT_FILE, QString::fromStdString(dir.File("in.txt")));
        m_fixture->TypeInto(IDC_KEY_POSITIONS, keys);
        m_fixture->Click(IDC_SORT);
        QCOMPARE(m_fixture->Edit(IDC_STATUS)->text(), status);
        if (reason.isEmpty()) {
            QVERIFY(m_fixture->services.warnings.empty());
        } else {
            QCOMPARE(m_fixture->services.warnings.size(), size_t{1});
            QCOMPARE(m_fixture->services.warnings[0].first, status + "\n" + reason);
            QCOMPARE(m_fixture->services.warnings[0].second, QStringLiteral("Oei"));
        }
    }

    void emptyFileSortsToAnEmptyOutput() {
        TempDir dir;
        WriteBytes(dir.File("leeg.txt"), "");
        m_fixture->TypeInto(IDC_INPUT_FILE, QString::fromStdString(dir.File("leeg.txt")));
        m_fixture->TypeInto(IDC_OUTPUT_FILE, QString::fromStdString(dir.File("uit.txt")));
        m_fixture->Click(IDC_SORT);
        QCOMPARE(m_fixture->Edit(IDC_STATUS)->text(), QStringLiteral("Sorteren klaar, aantal records: 0 -> 0"));
        QVERIFY(Exists(dir.File("uit.txt")));
        QCOMPARE(ReadBytes(dir.File("uit.txt")), std::string());
        QVERIFY(m_fixture->services.warnings.empty());
    }

    // The status field is exchanged like any other field, and "Sorteer" loads every member
    // back: a length typed but not yet saved is replaced by the stored one.
    void sortLoadsEveryMemberBack() {
        m_fixture->TypeInto(IDC_SPLIT_MAX_LENGTH, QStringLiteral("42"));
        m_fixture->Click(IDC_SORT);
        QCOMPARE(m_fixture->Edit(IDC_SPLIT_MAX_LENGTH)->text(), QStringLiteral("19"));
        QCOMPARE(m_fixture->Edit(IDC_STATUS)->text(), QStringLiteral("Invoerbestand is er niet"));
        QVERIFY(m_fixture->services.warnings.empty());
    }
};

}  // namespace ft::test

QTEST_MAIN(ft::test::DialogSortTest)
#include "dialogsort_test.moc"
