// "Splits", "TekenFreq" and "Diakritsch" through the dialog as a user runs them: the input
// name typed and the field left, the button clicked; the report box and the files show the result.
#include <QProgressBar>
#include <QTest>

#include "support/dialogtest.h"
#include "support/tempdir.h"

namespace ft::test {

// Drives three text tools through the dialog fixture, each test on its own temporary folder. A
// test writes a small input byte for byte, types its name and clicks the tool's button, then
// compares the report box, the files written and the recorded warnings with exact expected values.
// The report lines carry the full path, so they are built from the same name that was typed.
class DialogSplitFreqFoldTest : public DialogTest {
    Q_OBJECT

private slots:
    // The length typed last is saved by the button's own exchange.
    void splitWritesAFilePerLengthUpToTheFieldsMaximum() {
        TempDir dir;
        const std::string input = dir.File("woorden.txt");
        WriteBytes(input, "een\r\ntwee\r\ndrie\r\n\r\nvier\r\n");
        m_fixture->TypeInto(IDC_INPUT_FILE, QString::fromStdString(input));
        m_fixture->TypeInto(IDC_SPLIT_MAX_LENGTH, QStringLiteral("3"));
        m_fixture->Click(IDC_SPLIT);

        const QString name = QString::fromStdString(input);
        // Lengths above the maximum are counted with it: "een" has 3 characters, "twee", "drie"
        // and "vier" have 4, which makes 4 records under length 3. The empty line is the one
        // record of length 0.
        QCOMPARE(m_fixture->Report(), QStringList({"Splitsen " + name, "Aantal records lengte  0:      1",
                                                   "Aantal records lengte  3:      4", "Klaar"}));
        QCOMPARE(m_fixture->dlg->m_nSplitMaxLength, 3);
        QCOMPARE(ReadBytes(dir.File("woorden03.doc")), std::string("een\r\ntwee\r\ndrie\r\nvier\r\n"));
        QCOMPARE(ReadBytes(dir.File("woorden00.doc")), std::string("\r\n"));
        QCOMPARE(qobject_cast<QProgressBar*>(m_fixture->dlg->Control(IDC_PROGRESS))->value(), 100);
        QVERIFY(m_fixture->services.warnings.empty());
    }

    void charFrequencyListsTheBytesAndKeepsTheTable() {
        TempDir dir;
        const std::string input = dir.File("abc.txt");
        WriteBytes(input, "abca\r\n");
        m_fixture->TypeInto(IDC_INPUT_FILE, QString::fromStdString(input));
        m_fixture->PressTab();
        m_fixture->Click(IDC_CHAR_FREQUENCY);

        // Line ends are counted too, so "abca\r\n" gives 6 bytes. Percentages are cut to whole
        // numbers: 1 of 6 is 16.67 and shows as 16.0, 2 of 6 is 33.33 and shows as 33.0.
        QCOMPARE(m_fixture->Report(),
                 QStringList({"Frequentie tekens bestand " + QString::fromStdString(input), "", " 0a:        1  16.0",
                              " 0d:        1  16.0", "  a:        2  33.0", "  b:        1  16.0",
                              "  c:        1  16.0", "", "All:        6 100.0"}));
        QCOMPARE(m_fixture->dlg->m_charFrequency.m_charTable['c'].nColumn, 2);
        QCOMPARE(m_fixture->dlg->m_charFrequency.m_charTable[kCharTotals].nCount, std::int64_t{6});
        QVERIFY(m_fixture->services.warnings.empty());
    }

    // Qt Test runs the slot below once for each row; the column name must match its QFETCH.
    void diacriticsFoldsOrRefusesTheInputAsOutput_data() {
        QTest::addColumn<bool>("outputIsInput");
        QTest::newRow("default output") << false;
        QTest::newRow("output is input") << true;
    }

    void diacriticsFoldsOrRefusesTheInputAsOutput() {
        QFETCH(bool, outputIsInput);
        TempDir dir;
        const std::string input = dir.File("cafe.txt");
        WriteBytes(input, "Caf\xE9\n\xC7\xE0\n");
        const QString name = QString::fromStdString(input);
        // With no output name typed, the tool writes to the input name with "d" appended.
        const QString output = outputIsInput ? name : name + "d";
        m_fixture->TypeInto(IDC_INPUT_FILE, name);
        if (outputIsInput) m_fixture->TypeInto(IDC_OUTPUT_FILE, name);
        m_fixture->PressTab();
        m_fixture->Click(IDC_DIACRITICS);

        // Both cases report these two names; a refused run adds nothing after them.
        QStringList report{"Invoer: " + name, "Uitvoer: " + output};
        if (outputIsInput) {
            QCOMPARE(m_fixture->services.warnings.size(), size_t{1});
            QCOMPARE(m_fixture->services.warnings[0].first, output);
            QCOMPARE(m_fixture->services.warnings[0].second, QStringLiteral("Fout bij openen uitvoerbestand"));
            // The refusal must come before the input is emptied or overwritten.
            QCOMPARE(ReadBytes(input), std::string("Caf\xE9\n\xC7\xE0\n"));
        } else {
            report << "Aantal records: 2"
                   << "Aantal gewijzigde diakritische tekens: 3";
            QVERIFY(m_fixture->services.warnings.empty());
            // The three changed characters are E9, C7 and E0. Capital C7 becomes a small c, while
            // the plain C of "Caf" stays a capital.
            QCOMPARE(ReadBytes(input + "d"), std::string("Cafe\nca\n"));
        }
        QCOMPARE(m_fixture->Report(), report);
    }
};

}  // namespace ft::test

QTEST_MAIN(ft::test::DialogSplitFreqFoldTest)
#include "dialogsplitfreqfold_test.moc"
