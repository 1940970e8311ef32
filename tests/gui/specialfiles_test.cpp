// A name that is not a regular file (here a pipe that no other program writes or reads) never
// makes the window wait: leaving its field shows no preview, and a command refuses it as an
// input that cannot be read, or as an output that cannot be written.
#include <sys/stat.h>

#include <QTest>
#include <memory>

#include "support/dialogtest.h"
#include "support/tempdir.h"

namespace ft::test {

class SpecialFilesTest : public DialogTest {
    Q_OBJECT

private slots:
    void init() {
        DialogTest::init();
        m_dir = std::make_unique<TempDir>();
        QCOMPARE(::mkfifo(m_dir->File("pijp").c_str(), 0600), 0);
        WriteBytes(m_dir->File("in.txt"), "b\na\n");
        ShowOldReport();
    }

    void leavingAPipesFieldShowsNoPreview() {
        for (const int id : {IDC_INPUT_FILE, IDC_FILE_A, IDC_FILE_B}) {
            m_fixture->TypeInto(id, Name("pijp"));
            m_fixture->PressTab();
            QCOMPARE(m_fixture->Report(), kOldReport);
        }
    }

    void sortRefusesAPipeAsInputAndAsOutputWithoutAReader() {
        m_fixture->TypeInto(IDC_INPUT_FILE, Name("pijp"));
        m_fixture->Click(IDC_SORT);
        QCOMPARE(m_fixture->Edit(IDC_STATUS)->text(), QStringLiteral("Invoerbestand is er niet"));

        m_fixture->TypeInto(IDC_INPUT_FILE, Name("in.txt"));
        m_fixture->TypeInto(IDC_OUTPUT_FILE, Name("pijp"));
        m_fixture->Click(IDC_SORT);
        QCOMPARE(m_fixture->Edit(IDC_STATUS)->text(), QStringLiteral("Uitvoerbestand kan niet geschreven worden"));
        QCOMPARE(ReadBytes(m_dir->File("in.txt")), std::string("b\na\n"));
    }

    void mergeRefusesAPipeAsA() {
        WriteBytes(m_dir->File("c.txt"), "oud\n");
        m_fixture->TypeInto(IDC_FILE_A, Name("pijp"));
        m_fixture->TypeInto(IDC_FILE_B, Name("in.txt"));
        m_fixture->TypeInto(IDC_FILE_C, Name("c.txt"));
        m_fixture->Click(IDC_MERGE);
        QCOMPARE(m_fixture->services.warnings.size(), size_t{1});
        QVERIFY(m_fixture->services.warnings[0].first.contains(Name("pijp")));
        QCOMPARE(m_fixture->services.warnings[0].second, QStringLiteral("Oei"));
        QCOMPARE(m_fixture->Edit(IDC_STATUS)->text(), QStringLiteral("Samenvoegen afgebroken"));
        QCOMPARE(ReadBytes(m_dir->File("c.txt")), std::string("oud\n"));
    }

private:
    QString Name(const char* file) const { return QString::fromStdString(m_dir->File(file)); }

    std::unique_ptr<TempDir> m_dir;  // a fresh folder for each test
};

}  // namespace ft::test

QTEST_MAIN(ft::test::SpecialFilesTest)
#include "specialfiles_test.moc"
