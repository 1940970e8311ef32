// Enter in the dialog: the field being typed in is saved first, exactly as leaving it saves it
// (an input field shows its preview), and then "Sorteer" runs, or "Voeg samen" from the merge's
// fields and options. So a command never runs with the name the field had before.
#include <QApplication>
#include <QTest>
#include <map>

#include "support/dialogtest.h"
#include "support/tempdir.h"

namespace ft::test {

namespace {

QString Name(const TempDir& dir, const char* file) { return QString::fromStdString(dir.File(file)); }

}  // namespace

class DialogEnterTest : public DialogTest {
    Q_OBJECT

private:
    // Types every field of `texts` in turn (a click on the next field leaves the one before),
    // `last` at the end, so that only Enter can save that one.
    void TypeFields(const std::map<int, QString>& texts, int last) {
        for (const auto& [id, text] : texts) {
            if (id != last) m_fixture->TypeInto(id, text);
        }
        if (texts.count(last) != 0) m_fixture->TypeInto(last, texts.at(last));
    }

    void PressEnter(Qt::Key key = Qt::Key_Return, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QVERIFY(m_fixture->WaitForCommand());
    }

    QString Status() const { return m_fixture->Edit(IDC_STATUS)->text(); }

private slots:
    void enterSortsWithTheFieldBeingTyped_data() {
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("input") << int{IDC_INPUT_FILE} << int{Qt::Key_Return} << int{Qt::NoModifier};
        QTest::newRow("output") << int{IDC_OUTPUT_FILE} << int{Qt::Key_Return} << int{Qt::NoModifier};
        QTest::newRow("keys") << int{IDC_KEY_POSITIONS} << int{Qt::Key_Return} << int{Qt::NoModifier};
        QTest::newRow("output, keypad") << int{IDC_OUTPUT_FILE} << int{Qt::Key_Enter} << int{Qt::KeypadModifier};
    }

    // Had the field typed last not been saved, the input would be sorted over itself, or by the
    // whole line, or not found at all.
    void enterSortsWithTheFieldBeingTyped() {
        QFETCH(int, last);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TempDir dir;
        const std::string unsorted = "b 2\na 1\nc 0\nb 2\n";
        WriteBytes(dir.File("invoer.txt"), unsorted);
        TypeFields({{IDC_INPUT_FILE, Name(dir, "invoer.txt")},
                    {IDC_OUTPUT_FILE, Name(dir, "uitvoer.txt")},
                    {IDC_KEY_POSITIONS, QStringLiteral("3,1")}},
                   last);
        PressEnter(Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(Status(), QStringLiteral("Sorteren klaar, aantal records: 4 -> 3"));
        QVERIFY(Exists(dir.File("uitvoer.txt")));
        QCOMPARE(ReadBytes(dir.File("uitvoer.txt")), std::string("c 0\na 1\nb 2\n"));
        QCOMPARE(ReadBytes(dir.File("invoer.txt")), unsorted);
        QCOMPARE(QApplication::focusWidget(), m_fixture->dlg->Control(last));  // the field keeps the focus
        QVERIFY(m_fixture->services.warnings.empty());
    }

    void enterInTheMergeFieldsAndOptionsMerges_data() {
        QTest::addColumn<int>("last");
        QTest::newRow("A") << int{IDC_FILE_A};
        QTest::newRow("B") << int{IDC_FILE_B};
        QTest::newRow("C") << int{IDC_FILE_C};
        QTest::newRow("option") << int{IDC_MERGE_CODE5};
    }

    // The input and output fields name a file that a sort would replace.
    void enterInTheMergeFieldsAndOptionsMerges() {
        QFETCH(int, last);
        TempDir dir;
        WriteBytes(dir.File("a.txt"), "appel\nkers\n");
        WriteBytes(dir.File("b.txt"), "kers\npruim\n");
        WriteBytes(dir.File("lijst.txt"), "b\na\n");
        m_fixture->TypeInto(IDC_INPUT_FILE, Name(dir, "lijst.txt"));
        if (last != IDC_MERGE_CODE5) m_fixture->Click(IDC_MERGE_CODE5);  // everything
        TypeFields(
            {{IDC_FILE_A, Name(dir, "a.txt")}, {IDC_FILE_B, Name(dir, "b.txt")}, {IDC_FILE_C, Name(dir, "c.txt")}},
            last);
        if (last == IDC_MERGE_CODE5) m_fixture->Click(IDC_MERGE_CODE5);
        QCOMPARE(QApplication::focusWidget(), m_fixture->dlg->Control(last));
        PressEnter();

        QCOMPARE(Status(), QStringLiteral("Samenvoegen klaar"));
        QVERIFY(Exists(dir.File("c.txt")));
        QCOMPARE(ReadBytes(dir.File("c.txt")), std::string("appel\nkers\nkers\npruim\n"));
        QCOMPARE(ReadBytes(dir.File("lijst.txt")), std::string("b\na\n"));
        QVERIFY(m_fixture->services.warnings.empty());
    }

    // What the report box held when "Sorteer" was pressed.
    void enterInTheInputFieldPreviewsBeforeSorting() {
        TempDir dir;
        const QString name = WriteThreeLineFile(dir);
        QStringList atSort;
        connect(m_fixture->Button(IDC_SORT), &QAbstractButton::pressed, this, [&] { atSort = m_fixture->Report(); });
        TypeFields({{IDC_OUTPUT_FILE, Name(dir, "uitvoer.txt")}, {IDC_INPUT_FILE, name}}, IDC_INPUT_FILE);
        PressEnter();

        QCOMPARE(atSort, ThreeLinePreview(name));
        QVERIFY(Exists(dir.File("uitvoer.txt")));
        QCOMPARE(ReadBytes(dir.File("uitvoer.txt")), std::string("drie\neen\ntwee\n"));
    }

    void enterAfterARefusedLengthWarnsOnceAndRunsNothing_data() {
        QTest::addColumn<int>("last");
        QTest::newRow("input") << int{IDC_INPUT_FILE};
        QTest::newRow("A") << int{IDC_FILE_A};
    }

    // The save stops at the length with its warning and gives that field the focus, as leaving
    // the field would; the name is saved and previewed all the same, and no command runs.
    void enterAfterARefusedLengthWarnsOnceAndRunsNothing() {
        QFETCH(int, last);
        TempDir dir;
        const QString name = WriteThreeLineFile(dir);
        m_fixture->TypeInto(IDC_SPLIT_MAX_LENGTH, QStringLiteral("1"));
        m_fixture->TypeInto(last, name);
        PressEnter();

        QCOMPARE(m_fixture->services.warnings.size(), size_t{1});
        QCOMPARE(QApplication::focusWidget(), m_fixture->dlg->Control(IDC_SPLIT_MAX_LENGTH));
        QCOMPARE(m_fixture->Report(), ThreeLinePreview(name));
        QCOMPARE(last == IDC_INPUT_FILE ? m_fixture->dlg->m_strInputFile : m_fixture->dlg->m_strFileA, name);
        QCOMPARE(Status(), QString());
        QCOMPARE(m_fixture->dlg->m_nSplitMaxLength, 19);
    }
};

}  // namespace ft::test

QTEST_MAIN(ft::test::DialogEnterTest)
#include "dialogenter_test.moc"
