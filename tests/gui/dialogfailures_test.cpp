// The dialog never stays silent about a failure: a tool that cannot read its input names it in
// the warning box "Fout bij openen invoerbestand", and memory that runs out in any handler shows
// "Onvoldoende geheugen" with the window still open.
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>

#include "support/dialogtest.h"
#include "support/tempdir.h"

namespace ft::test {

class DialogFailuresTest : public DialogTest {
    Q_OBJECT

private slots:
    void toolNamesAnInputItCannotRead_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("input");
        const std::pair<const char*, int> tools[] = {{"TekenFreq", IDC_CHAR_FREQUENCY},
                                                     {"Eerste deel", IDC_FIRST_PART},
                                                     {"LetterSorteren", IDC_LETTER_SORT},
                                                     {"Anagram", IDC_ANAGRAM},
                                                     {"Splits", IDC_SPLIT},
                                                     {"LetterCombinatie", IDC_LETTER_COMBINATION}};
        for (const auto& [tool, button] : tools) {
            for (const char* input : {"missing", "folder", "fifo", "unreadable"}) {
                QTest::addRow("%s, %s", tool, input) << button << QString::fromLatin1(input);
            }
        }
    }

    void toolNamesAnInputItCannotRead() {
        QFETCH(int, button);
        QFETCH(QString, input);
        TempDir dir;
        std::string name = dir.File("weg.txt");
        if (input == "folder") {
            name = dir.Path();
        } else if (input == "fifo") {
            name = dir.File("pijp");
            QCOMPARE(::mkfifo(name.c_str(), 0600), 0);
        } else if (input == "unreadable") {
            if (::geteuid() == 0) QSKIP("root reads every file");
            name = dir.File("geheim.txt");
            WriteBytes(name, "geheim\n");
            QCOMPARE(::chmod(name.c_str(), 0), 0);
        }
        m_fixture->TypeInto(IDC_INPUT_FILE, QString::fromStdString(name));
        m_fixture->PressTab();
        m_fixture->Click(button);

        using Warnings = std::vector<std::pair<QString, QString>>;
        QCOMPARE(m_fixture->services.warnings,
                 (Warnings{{QString::fromStdString(name), QStringLiteral("Fout bij openen invoerbestand")}}));
    }

    // A handler that runs out of memory (here the input's file chooser) ends in the box; the
    // window stays and takes the next command.
    void memoryRunningOutInAHandlerShowsTheBoxAndKeepsTheWindow() {
        m_fixture->services.chooserRunsOutOfMemory = true;
        m_fixture->Click(IDC_BROWSE_INPUT_FILE);
        using Warnings = std::vector<std::pair<QString, QString>>;
        QCOMPARE(m_fixture->services.warnings,
                 (Warnings{{QStringLiteral("Onvoldoende geheugen"), QStringLiteral("Oei")}}));
        QVERIFY(m_fixture->dlg->isVisible());

        m_fixture->services.chooserRunsOutOfMemory = false;
        m_fixture->Click(IDC_SORT);
        QCOMPARE(m_fixture->Edit(IDC_STATUS)->text(), QStringLiteral("Invoerbestand is er niet"));
    }
};

}  // namespace ft::test

QTEST_MAIN(ft::test::DialogFailuresTest)
#include "dialogfailures_test.moc"
