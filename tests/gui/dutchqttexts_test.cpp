// Qt's own texts in the window's language: with Qt's Dutch translation installed (Debian's
// qt6-translations-l10n), the buttons of a warning box, the file chooser and its question before
// a file is overwritten read Dutch.
#include "app/dutchqttexts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/qtdialogservices.h"

namespace ft::test {

class DutchQtTextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_nl.qm");
        if (!QFile::exists(file)) QSKIP(qPrintable(file + QStringLiteral(" is not installed")));
        QVERIFY(InstallDutchQtTexts(*qApp));
    }

    void messageBoxButtons() {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("filetools"), QStringLiteral("tekst"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Nee"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Annuleren"));
    }

    // The chooser as the dialog sets it up to name an output file.
    void fileChooser() {
        QFileDialog chooser;
        SetUpFileChooser(chooser, {FileChooserMode::Save, QStringLiteral("Uitvoer"),
                                   QStringLiteral("Tekstbestanden (*.TXT);;Alle bestanden (*.*)"), QString()});
        const auto* buttons = chooser.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(buttons != nullptr);
        QCOMPARE(buttons->button(QDialogButtonBox::Save)->text(), QStringLiteral("Op&slaan"));
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuleren"));
        QCOMPARE(chooser.findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text(), QStringLiteral("Bestands&naam:"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?"),
                 QStringLiteral("%1 bestaat al.\nWilt u het vervangen?"));
    }
};

}  // namespace ft::test

QTEST_MAIN(ft::test::DutchQtTextsTest)
#include "dutchqttexts_test.moc"
