// The base of the dialog test classes: every test function gets a fresh dialog, shown and
// active, in m_fixture. The tests of previews start from the same place: an earlier report in
// the box, which a name without a preview leaves alone, and a file of three lines.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>
#include <memory>

#include "support/dialogfixture.h"
#include "support/tempdir.h"

namespace ft::test {

// The report that was in the box before; a name without a preview leaves it there.
inline const QStringList kOldReport{QStringLiteral("oud verslag")};

// The preview of the file that WriteThreeLineFile writes, named `name`.
inline QStringList ThreeLinePreview(const QString& name) { return {name, "een", "twee", "drie", "..."}; }

class DialogTest : public QObject {
    Q_OBJECT

protected slots:
    void init() {
        m_fixture = std::make_unique<DialogFixture>();
        QVERIFY(m_fixture->Ready());
    }
    void cleanup() { m_fixture.reset(); }

protected:
    void ShowOldReport() {
        for (const QString& line : kOldReport) m_fixture->dlg->m_listReport.AddString(line.toStdString());
    }

    // Writes drie.txt, three lines, into `folder`; its name.
    static QString WriteThreeLineFile(const TempDir& folder) {
        WriteBytes(folder.File("drie.txt"), "een\ntwee\ndrie\n");
        return QString::fromStdString(folder.File("drie.txt"));
    }

    std::unique_ptr<DialogFixture> m_fixture;
};

// The tests of previews: each test function starts with the earlier report in the box and the
// three-line file in m_dir.
class PreviewDialogTest : public DialogTest {
    Q_OBJECT

protected slots:
    void init() {
        DialogTest::init();
        if (QTest::currentTestFailed()) return;
        ShowOldReport();
        m_threeLines = WriteThreeLineFile(m_dir);
    }

protected:
    TempDir m_dir;
    QString m_threeLines;  // the name of the three-line file in m_dir
};

}  // namespace ft::test
