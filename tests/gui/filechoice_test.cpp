// Names chosen with the browse buttons or dropped on a name field: the chooser each button
// opens, the member and field a choice sets, the preview of an input file, the silent cancel and
// the error box; the drops a field takes and those it refuses; and the Qt file chooser's filters.
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QListView>
#include <QMimeData>
#include <QUrl>

#include "app/qtdialogservices.h"
#include "support/dialogtest.h"
#include "support/tempdir.h"

// Scripts the dialog through the services object in its fixture: a test stores an answer in
// `services.choice`, clicks a browse button, then compares the recorded request, the member, the
// edit field, the report and the warnings. Drops take the same checks but arrive as Qt events sent
// straight to the edit field. The split length serves as a probe: "42" is set in the control
// without being saved, so finding "19" later shows that the members were loaded into the controls.
// The last two tests leave the dialog out and inspect a real QFileDialog prepared by
// `SetUpFileChooser`.
Q_DECLARE_METATYPE(ft::FileChooserMode)

namespace ft::test {

namespace {

QString& Member(CFileToolsDlg& dlg, int editId) {
    switch (editId) {
    case IDC_INPUT_FILE: return dlg.m_strInputFile;
    case IDC_OUTPUT_FILE: return dlg.m_strOutputFile;
    case IDC_FILE_A: return dlg.m_strFileA;
    case IDC_FILE_B: return dlg.m_strFileB;
    }
    // Any id without a case above ends here, so a further name field needs its own case or its
    // test would silently compare `m_strFileC`.
    return dlg.m_strFileC;
}

// Sends a drag that enters `edit` and, when it is accepted, drops there. True when accepted.
bool DragAndDrop(QWidget* edit, QMimeData& mime, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction) {
    const QPointF at = QRectF(edit->rect()).center();
    QDragEnterEvent enter(at.toPoint(), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    // A drag continues only over a widget that accepted the enter event, so a refusal ends the
    // gesture here and no drop is sent.
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(at.toPoint(), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &move);
    // Acceptance alone is not enough: a move action would tell the drag's source that it may
    // remove its original, so anything but a copy counts as refused.
    if (!move.isAccepted() || move.dropAction() != Qt::CopyAction) return false;
    QDropEvent drop(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

// The names the chooser's file list shows.
QStringList ShownNames(const QFileDialog& chooser) {
    // "listView" is the object name Qt gives the list inside its own widget dialog. Counting rows
    // under the view's root index limits the names to the folder on show, after filtering.
    const auto* view = chooser.findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
        names << view->model()->index(row, 0, view->rootIndex()).data().toString();
    }
    // Makes the result independent of the view's order. The sort compares characters, so "d.doc"
    // comes before "drie.txt" ('.' is below 'r'); expected lists must be written in that order.
    names.sort();
    return names;
}

}  // namespace

class FileChoiceTest : public PreviewDialogTest {
    Q_OBJECT

private slots:
    void browseButtons_data() {
        QTest::addColumn<int>("browseId");
        QTest::addColumn<int>("editId");
        QTest::addColumn<FileChooserMode>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("previews");
        const QString text = QStringLiteral("Tekstbestanden (*.TXT);;Alle bestanden (*.*)");
        const QString result = QStringLiteral("Resultaatbestand (*.TXT);;Alle bestanden (*.*)");
        // The ids are cast because a value must have exactly the type of its column, here int. The
        // Open rows pair the text filter with a preview; the Save rows pair the result filter with
        // none.
        QTest::newRow("input") << int(IDC_BROWSE_INPUT_FILE) << int(IDC_INPUT_FILE) << FileChooserMode::Open
                               << "Geef naam van te sorteren bestand" << text << true;
        QTest::newRow("output") << int(IDC_BROWSE_OUTPUT_FILE) << int(IDC_OUTPUT_FILE) << FileChooserMode::Save
                                << "Geef naam van gesorteerd bestand" << result << false;
        QTest::newRow("A") << int(IDC_BROWSE_FILE_A) << int(IDC_FILE_A) << FileChooserMode::Open
                           << "Geef naam van eerste samen te voegen bestand" << text << true;
        QTest::newRow("B") << int(IDC_BROWSE_FILE_B) << int(IDC_FILE_B) << FileChooserMode::Open
                           << "Geef naam van tweede samen te voegen bestand" << text << true;
        QTest::newRow("C") << int(IDC_BROWSE_FILE_C) << int(IDC_FILE_C) << FileChooserMode::Save
                           << "Geef naam van samengevoegd bestand" << result << false;
    }

    // A choice sets the member and loads every member into its control: the chosen name shows,
    // and the split length typed since the last saving exchange is replaced by the stored one.
    void browseButtons() {
        QFETCH(int, browseId);
        QFETCH(int, editId);
        QFETCH(FileChooserMode, mode);
        QFETCH(QString, title);
        QFETCH(QString, filter);
        QFETCH(bool, previews);
        const QString old = QString::fromStdString(m_dir.File("oud.txt"));
        const QString chosen = m_threeLines;
        m_fixture->TypeInto(editId, old);
        m_fixture->services.choice = {chosen, 0};
        // This first click makes `chosen` the stored name, which the second click must then offer
        // as its starting point instead of "oud.txt".
        m_fixture->Click(browseId);  // leaving the field saves it
        // `setText` moves no focus, and the first click already took it out of the name field, so
        // the second click does not save 42 before the stored 19 is loaded over it.
        m_fixture->Edit(IDC_SPLIT_MAX_LENGTH)->setText(QStringLiteral("42"));
        // Drops the first click's request, so that the count of one and `requests[0]` below belong
        // to the second click.
        m_fixture->services.requests.clear();
        m_fixture->Click(browseId);

        QCOMPARE(m_fixture->services.requests.size(), size_t{1});
        const FileChooserRequest& request = m_fixture->services.requests[0];
        QCOMPARE(request.mode, mode);
        QCOMPARE(request.title, title);
        QCOMPARE(request.filter, filter);
        QCOMPARE(request.start, chosen);  // the first choice
        QCOMPARE(Member(*m_fixture->dlg, editId), chosen);
        QCOMPARE(m_fixture->Edit(editId)->text(), chosen);
        QCOMPARE(m_fixture->Edit(IDC_SPLIT_MAX_LENGTH)->text(), QStringLiteral("19"));
        const QStringList preview = ThreeLinePreview(chosen);
        // Both clicks chose the same file, so for an input field this exact match also requires
        // the second preview to replace the first, not follow it.
        QCOMPARE(m_fixture->Report(), previews ? preview : kOldReport);
        QVERIFY(m_fixture->services.warnings.empty());
    }

    // A cancel and a failed chooser leave member, field and report alone and exchange nothing;
    // only the failure says so.
    void cancelIsSilentAndAnErrorShowsItsCode() {
        const QString old = QString::fromStdString(m_dir.File("oud.txt"));
        m_fixture->TypeInto(IDC_INPUT_FILE, old);
        // Saves "oud.txt" into the member before the choosers open. The test never writes that
        // file, so leaving the field shows no preview and the old report stays.
        m_fixture->PressTab();
        m_fixture->Edit(IDC_SPLIT_MAX_LENGTH)->setText(QStringLiteral("42"));
        // Neither answer holds a name: the default one is a cancel, the other carries an error
        // code that must reach the warning's text unchanged.
        for (const FileChoice& choice : {FileChoice{}, FileChoice{std::nullopt, 12291}}) {
            m_fixture->services.choice = choice;
            m_fixture->Click(IDC_BROWSE_INPUT_FILE);
            QCOMPARE(m_fixture->services.requests.back().start, old);
            QCOMPARE(m_fixture->dlg->m_strInputFile, old);
            QCOMPARE(m_fixture->Edit(IDC_INPUT_FILE)->text(), old);
            // A load of the members would have put the stored length back in place of 42.
            QCOMPARE(m_fixture->Edit(IDC_SPLIT_MAX_LENGTH)->text(), QStringLiteral("42"));
            QCOMPARE(m_fixture->Report(), kOldReport);
        }
        // Counted after both rounds: none from the cancel and one from the failure.
        QCOMPARE(m_fixture->services.warnings.size(), size_t{1});
        QCOMPARE(m_fixture->services.warnings[0].first, QStringLiteral("Foutcode = 12291"));
        QCOMPARE(m_fixture->services.warnings[0].second, QStringLiteral("Fout bij openen"));
    }

    void dropOneFile_data() {
        QTest::addColumn<int>("editId");
        QTest::addColumn<bool>("previews");
        QTest::newRow("input") << int(IDC_INPUT_FILE) << true;
        QTest::newRow("output") << int(IDC_OUTPUT_FILE) << false;
        QTest::newRow("A") << int(IDC_FILE_A) << true;
        QTest::newRow("B") << int(IDC_FILE_B) << true;
        QTest::newRow("C") << int(IDC_FILE_C) << false;
    }

    // Exactly what a choice with the browse button does.
    void dropOneFile() {
        QFETCH(int, editId);
        QFETCH(bool, previews);
        const QString name = m_threeLines;
        // Left unsaved on purpose: the drop must load the members, which brings back 19.
        m_fixture->Edit(IDC_SPLIT_MAX_LENGTH)->setText(QStringLiteral("42"));
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(name)});
        QVERIFY(DragAndDrop(m_fixture->Edit(editId), mime));
        QCOMPARE(Member(*m_fixture->dlg, editId), name);
        QCOMPARE(m_fixture->Edit(editId)->text(), name);
        QCOMPARE(m_fixture->Edit(IDC_SPLIT_MAX_LENGTH)->text(), QStringLiteral("19"));
        const QStringList preview = ThreeLinePreview(name);
        QCOMPARE(m_fixture->Report(), previews ? preview : kOldReport);
    }

    // Each row departs in one respect from the drop that `dropOneFile` sees accepted: the number
    // of files, the kind of target, its existence, a local location, the form of the data or the
    // actions offered.
    void refusedDrops_data() {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("actions");
        const QUrl file = QUrl::fromLocalFile(m_threeLines);
        const int copyOrMove = Qt::CopyAction | Qt::MoveAction;
        QTest::newRow("two files") << QList<QUrl>{file, file} << QString() << copyOrMove;
        QTest::newRow("folder") << QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(m_dir.Path()))} << QString()
                                << copyOrMove;
        QTest::newRow("missing file") << QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(m_dir.File("weg")))}
                                      << QString() << copyOrMove;
        QTest::newRow("web address") << QList<QUrl>{QUrl("https://example.org/drie.txt")} << QString() << copyOrMove;
        // The text is the path of an existing file, so the refusal can only come from its being
        // text and not a URL.
        QTest::newRow("plain text") << QList<QUrl>{} << file.toLocalFile() << copyOrMove;
        QTest::newRow("move only") << QList<QUrl>{file} << QString() << int(Qt::MoveAction);
    }

    void refusedDrops() {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, text);
        QFETCH(int, actions);
        QMimeData mime;
        // Each format is set only when its row fills it, so the plain text row carries no URL list
        // at all, not even an empty one.
        if (!urls.isEmpty()) mime.setUrls(urls);
        if (!text.isEmpty()) mime.setText(text);
        // Saves a non-empty name first, so that a refused drop that cleared or replaced it would
        // show.
        m_fixture->TypeInto(IDC_INPUT_FILE, QStringLiteral("naam"));
        m_fixture->PressTab();
        QVERIFY(!DragAndDrop(m_fixture->Edit(IDC_INPUT_FILE), mime, Qt::DropActions(actions)));
        QCOMPARE(m_fixture->dlg->m_strInputFile, QStringLiteral("naam"));
        QCOMPARE(m_fixture->Edit(IDC_INPUT_FILE)->text(), QStringLiteral("naam"));
        QCOMPARE(m_fixture->Report(), kOldReport);
    }

    // The real chooser: "*.TXT" lists .txt files whatever the case of their extension.
    void qtChooserMatchesTextFilesInAnyCase() {
        // The expected lists below also hold "drie.txt", which this test does not write: it is
        // already in the folder.
        for (const char* name : {"a.txt", "b.TXT", "c.Txt", "d.doc", "leesmij"}) WriteBytes(m_dir.File(name), "x\n");
        QFileDialog chooser;
        SetUpFileChooser(chooser, {FileChooserMode::Open, QStringLiteral("titel"),
                                   QStringLiteral("Tekstbestanden (*.TXT);;Alle bestanden (*.*)"),
                                   QString::fromStdString(m_dir.File("b.TXT"))});
        QCOMPARE(chooser.windowTitle(), QStringLiteral("titel"));
        QCOMPARE(chooser.fileMode(), QFileDialog::ExistingFile);
        // Compares canonical paths because the same folder may be reached through a symbolic link.
        // The request names a file, "b.TXT", and the chooser must open in that file's folder.
        QCOMPARE(QDir(chooser.directory()).canonicalPath(), QDir(QString::fromStdString(m_dir.Path())).canonicalPath());
        // Qt's file model reads a folder in the background, so the list may still be incomplete;
        // the comparison is retried while events run, until it holds or times out.
        QTRY_COMPARE(ShownNames(chooser), (QStringList{"a.txt", "b.TXT", "c.Txt", "drie.txt"}));
        // The user picks "Alle bestanden (*.*)" from the list of filters.
        auto* filters = chooser.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // One step down goes from the first filter to the second, so this relies on the order of
        // the filters in the request.
        QTest::keyClick(filters, Qt::Key_Down);
        QCOMPARE(filters->currentText(), QStringLiteral("Alle bestanden (*.*)"));
        // "*.*" must also list "leesmij", which has no dot in its name.
        QTRY_COMPARE(ShownNames(chooser), (QStringList{"a.txt", "b.TXT", "c.Txt", "d.doc", "drie.txt", "leesmij"}));
    }

    // Checks settings only; no chooser is run and no file overwritten. Qt asks before overwriting
    // unless `DontConfirmOverwrite` is set. With an empty default suffix a typed name stays as it
    // is: "uit" does not become "uit.txt".
    void qtSaveChooserAsksBeforeOverwriting() {
        QFileDialog chooser;
        SetUpFileChooser(chooser, {FileChooserMode::Save, QStringLiteral("titel"),
                                   QStringLiteral("Resultaatbestand (*.TXT);;Alle bestanden (*.*)"), QString()});
        QCOMPARE(chooser.acceptMode(), QFileDialog::AcceptSave);
        QVERIFY(!chooser.testOption(QFileDialog::DontConfirmOverwrite));
        QVERIFY(chooser.defaultSuffix().isEmpty());
    }
};

}  // namespace ft::test

// Creates the QApplication that widgets need and runs the private slots, calling a test once for
// each row of its `_data` function. The moc include below is needed because the `Q_OBJECT` class
// is defined in a .cpp file.
QTEST_MAIN(ft::test::FileChoiceTest)
#include "filechoice_test.moc"
