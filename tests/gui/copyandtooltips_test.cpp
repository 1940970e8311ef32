// "Kopieer" puts the whole report on the clipboard as shown, a line feed after every line; the
// ten command buttons explain themselves in a tooltip shown whole on one line, and no other
// control has one.
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

#include "app/qtdialogservices.h"
#include "support/dialogtest.h"
#include "support/tempdir.h"

namespace ft::test {

namespace {

// Asks `control` for its tooltip as the mouse resting on it does. The tip's label, or null.
QLabel* HoverToolTip(QWidget* control) {
    QToolTip::hideText();
    const QPoint at = control->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &help);
    if (!QToolTip::isVisible()) return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("qtooltip_label") && widget->isVisible()) {
            return qobject_cast<QLabel*>(widget);
        }
    }
    return nullptr;
}

}  // namespace

class CopyAndToolTipsTest : public DialogTest {
    Q_OBJECT

private slots:
    void copyTakesEveryLineAsShown() {
        for (const char* line : {"a", "bb", "", "caf\xE9\tx"}) m_fixture->dlg->m_listReport.AddString(line);
        m_fixture->Click(IDC_COPY_REPORT);
        QCOMPARE(m_fixture->services.clipboard, QString::fromUtf8("a\nbb\n\ncaf\u00E9\tx\n"));
    }

    void copyOfAnEmptyReportLeavesTheClipboard() {
        m_fixture->Click(IDC_COPY_REPORT);
        QVERIFY(!m_fixture->services.clipboard.has_value());
    }

    // Leaving field 1000 for the button shows the named file's preview first, so that is what
    // the copy takes.
    void copyWithTheFocusInTheInputFieldTakesThePreview() {
        TempDir dir;
        ShowOldReport();
        const QString name = WriteThreeLineFile(dir);
        m_fixture->TypeInto(IDC_INPUT_FILE, name);
        m_fixture->Click(IDC_COPY_REPORT);
        QCOMPARE(m_fixture->services.clipboard, name + QStringLiteral("\neen\ntwee\ndrie\n...\n"));
    }

    void qtServicesReplaceTheSystemClipboard() {
        QApplication::clipboard()->setText(QStringLiteral("oud"));
        QtDialogServices().SetClipboardText(QStringLiteral("a\nbb\n\n"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a\nbb\n\n"));
    }

    void commandButtonsHaveTheirToolTips() {
        const std::pair<int, const char*> tips[] = {
            {IDC_SORT, "Start het sorteerproces"},
            {IDC_MERGE, "Start het samenvoegen"},
            {IDC_COPY_REPORT, "Kopieer het complete verslag naar klembord"},
            {IDC_SPLIT, "Splits invoer in bestanden xxx02.doc, xxx03.doc enz"},
            {IDC_CHAR_FREQUENCY, "Geeft frequentie van alle tekens"},
            {IDC_DIACRITICS,
             "Wijzigt alle diakritische tekens (\u00E8 => e enz.), => bestand met een 'd' na "
             "extensie (bij lege uitvoernaam)"},
            {IDC_FIRST_PART, "Opeenvolgende records met eerste woord gelijk tonen in verslagbox"},
            {IDC_LETTER_SORT, "Sorteer per record oplopend op teken"},
            {IDC_ANAGRAM, "Start het zoeken naar anagrammen van complete regel"},
            {IDC_LETTER_COMBINATION,
             "Combineer records zodat elk teken uit bestand \u00E9\u00E9n keer in de combinatie voorkomt"},
        };
        for (const auto& [id, text] : tips) {
            QLabel* tip = HoverToolTip(m_fixture->dlg->Control(id));
            QVERIFY2(tip != nullptr, text);
            QCOMPARE(tip->text(), QString::fromUtf8(text));
            // Whole, on one line.
            const QFontMetrics metrics(tip->font());
            QVERIFY2(tip->contentsRect().width() >= metrics.horizontalAdvance(tip->text()), text);
            QVERIFY2(tip->contentsRect().height() < 2 * metrics.lineSpacing(), text);
        }
        QCOMPARE(QString::fromUtf8(tips[5].second).toLatin1().size(), 105);
        QCOMPARE(QString::fromUtf8(tips[9].second).toLatin1().size(), 80);
    }

    void noOtherControlHasOne() {
        const QList<int> commands{IDC_SORT,       IDC_MERGE,      IDC_COPY_REPORT, IDC_SPLIT,   IDC_CHAR_FREQUENCY,
                                  IDC_DIACRITICS, IDC_FIRST_PART, IDC_LETTER_SORT, IDC_ANAGRAM, IDC_LETTER_COMBINATION};
        int without = 0;
        for (QWidget* control : m_fixture->dlg->Controls()) {
            if (commands.contains(control->objectName().toInt()) || control->isHidden()) continue;
            QVERIFY2(HoverToolTip(control) == nullptr, qPrintable(control->objectName()));
            ++without;
        }
        QCOMPARE(without, 50 - 10 - 1);  // every row but the ten buttons and the hidden field
    }
};

}  // namespace ft::test

QTEST_MAIN(ft::test::CopyAndToolTipsTest)
#include "copyandtooltips_test.moc"
