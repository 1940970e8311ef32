// "Eerste deel =", "LetterSorteren" and "Anagram" through the dialog as a user runs them: the
// input name typed and the field left (which shows the preview), the button clicked; the
// report box shows the tool's report; a name that cannot be read leaves it as it was and is
// named in a warning box.
#include <QTest>

#include "app/controltemplate.h"
#include "support/dialogtest.h"
#include "support/tempdir.h"

namespace ft::test {

class DialogTextToolsTest : public DialogTest {
    Q_OBJECT

private:
    // Types the name into the input field and leaves it, as a user does before a click.
    void EnterInputFile(const std::string& name) {
        m_fixture->TypeInto(IDC_INPUT_FILE, QString::fromStdString(name));
        m_fixture->PressTab();
    }

private slots:
    void firstPartListsTheRunsOfEqualFirstWords() {
        TempDir dir;
        WriteBytes(dir.File("fruit.txt"),
                   "appel\r\nappel boom\r\nappel taart\r\nbanaan\r\ncitroen geel\r\ncitroen groen\r\ndruif\r\n");
        EnterInputFile(dir.File("fruit.txt"));
        m_fixture->Click(IDC_FIRST_PART);
        QCOMPARE(m_fixture->Report(),
                 QStringList({"appel", "appel boom", "appel taart", "3", "citroen geel", "citroen groen", "2"}));
    }

    void letterSortListsEveryLineSorted() {
        TempDir dir;
        WriteBytes(dir.File("woorden.txt"), "Anagram\nde kat\ncaf\xE9\n\n");
        EnterInputFile(dir.File("woorden.txt"));
        m_fixture->Click(IDC_LETTER_SORT);
        // The Windows-1252 é sorts after the letters, and is shown as é.
        QCOMPARE(m_fixture->Report(),
                 QStringList({"Start lettercobineren", "Aaagmnr", " adekt", QString::fromUtf8("acf\xC3\xA9"), ""}));
    }

    void anagramListsTheGroupsAndNamesAMissingFile() {
        TempDir dir;
        WriteBytes(dir.File("woorden.txt"), "regen\nneger\nabc\nx\ngenre\ncab\n");
        EnterInputFile(dir.File("woorden.txt"));
        m_fixture->Click(IDC_ANAGRAM);
        const QStringList groups{" 2: abc cab ", " 3: genre neger regen "};
        QCOMPARE(m_fixture->Report(), groups);

        EnterInputFile(dir.File("weg.txt"));  // no preview of a missing file either
        m_fixture->Click(IDC_ANAGRAM);
        QCOMPARE(m_fixture->Report(), groups);
        QCOMPARE(m_fixture->services.warnings.size(), size_t{1});
        QCOMPARE(m_fixture->services.warnings[0].first, QString::fromStdString(dir.File("weg.txt")));
    }
};

}  // namespace ft::test

QTEST_MAIN(ft::test::DialogTextToolsTest)
#include "dialogtexttools_test.moc"
