// The dialog on a screen smaller than its template: at scale factor 2 on a 1280x1024 screen (the
// test's environment sets both) the window fits the screen, and every control can still be
// reached: the page scrolls to each control that Tab gives the focus.
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include "app/dialogunits.h"
#include "support/dialogtest.h"

namespace ft::test {

class DialogSmallScreenTest : public DialogTest {
    Q_OBJECT

private slots:
    void windowFitsTheScreen() {
        CFileToolsDlg* dlg = m_fixture->dlg.get();
        const QRect screen = dlg->screen()->availableGeometry();
        QCOMPARE(dlg->devicePixelRatio(), 2.0);
        QCOMPARE(screen.size(), QSize(640, 512));
        const DialogUnits units(dlg->font());
        QVERIFY(units.ToPixelsX(kDialogWidth) > screen.width() || units.ToPixelsY(kDialogHeight) > screen.height());
        QVERIFY2(screen.contains(dlg->frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2").arg(dlg->width()).arg(dlg->height())));
    }

    // Tab goes round every tab stop (a radio group is one stop), and the control with the focus
    // is in the window each time.
    void tabBringsEveryControlIntoSight() {
        CFileToolsDlg* dlg = m_fixture->dlg.get();
        QWidget* first = QApplication::focusWidget();
        QList<QWidget*> reached;
        do {
            QWidget* focus = QApplication::focusWidget();
            reached << focus;
            // Of a field, where its text cursor stands, as for any field that scrolls into sight;
            // a control wider than the window (the report box) shows its middle.
            const QRect spot = qobject_cast<QLineEdit*>(focus) ? focus->inputMethodQuery(Qt::ImCursorRectangle).toRect()
                                                               : focus->rect();
            const QRect inWindow(focus->mapTo(dlg, spot.topLeft()), spot.size());
            const bool fits = spot.width() < dlg->width() && spot.height() < dlg->height();
            QVERIFY2(fits ? dlg->rect().contains(inWindow) : dlg->rect().contains(inWindow.center()),
                     qPrintable(focus->objectName()));
            m_fixture->PressTab();
        } while (QApplication::focusWidget() != first && reached.size() <= 50);
        for (const ControlTemplate& row : DialogTemplate()) {
            if (row.style & kTabStop && row.kind != ControlKind::Radio) {
                QVERIFY2(reached.contains(dlg->Control(row.id)), qPrintable(QString::number(row.id)));
            }
        }
    }
};

}  // namespace ft::test

QTEST_MAIN(ft::test::DialogSmallScreenTest)
#include "dialogsmallscreen_test.moc"
